// The layers of a log page: contacts, marks, texts and fills.
#include "ColumnsTest.h"

#include "render/DescriptionColumn.h"

namespace {

using namespace stratik;

class DescriptionColumnTest : public ColumnsTest {
protected:
    void draw(int pageNumber, const BoundaryStyle& boundary = {}, bool shrink = true)
    {
        job.shrinkConsistency = job.shrinkUscs = shrink;
        layOut(pageNumber);
        drawDescriptionColumn(page, job, context, log, pageNumber, boundary, 1);
    }
    // The lines drawn (inches), as "x1 y1 x2 y2".
    QStringList lines() const
    {
        QStringList out;
        for (const QString& line : onPage({"Line"}))
            out << line.mid(5);
        return out;
    }
};

struct GoldenCase {
    const char* name;
    int page;
    QList<QStringList> layers;  // Top, Type of Boundary, Bottom, Soil Type, Consistency, Description
    BoundaryStyle boundary;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class DescriptionGolden : public DescriptionColumnTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(DescriptionGolden, DrawsAsRecorded)
{
    const GoldenCase& c = GetParam();
    for (int r = 0; r < c.layers.size(); ++r)
        row(log.layers, r + 1, c.layers[r]);
    draw(c.page, c.boundary);
    expectGolden(QStringLiteral("descriptions/%1.txt").arg(QLatin1String(c.name)), compacted());
}

INSTANTIATE_TEST_SUITE_P(
    Layers, DescriptionGolden,
    ::testing::Values(
        // Page 2 runs from 20 to 50: the first layer is carried over, with a solid
        // contact at the top of the log and its fill down to the next layer.
        GoldenCase{"carried",
                   2,
                   {{"0", "Known", "", "SP", "Dense", "Brown SAND"}, {"30", "Known", "", "SW", "Loose", "Gray SAND"}}, {}},
        GoldenCase{"starts_at_page_top",
                   2,
                   {{"0", "Known", "", "SP", "", "Brown SAND"}, {"20", "Known", "", "SW", "", "Gray SAND"}}, {}},
        // A "Bottom" row exactly at the page bottom is drawn on this page, full width and double.
        GoldenCase{"double_bottom",
                   1,
                   {{"0", "Known", "", "SP", "", "Brown SAND"}, {"20", "Bottom", "", "", "", "Bottom of Boring at 20 feet"}},
                   {QStringLiteral("Normal"), QStringLiteral("True")}},
        GoldenCase{"single_bottom",
                   1,
                   {{"0", "Known", "", "SP", "", "Brown SAND"}, {"20", "Bottom", "", "", "", "Bottom of Boring at 20 feet"}}, {}},
        // Row 1 always counts as a full-width solid contact.
        GoldenCase{"first_row_inferred", 1, {{"0", "Inferred (-- --)", "", "SP", "", "Fill"}}, {}},
        // Lower case matches no keyword: no contact and no symbol; the fill stays SP.
        GoldenCase{"lower_case_known",
                   1,
                   {{"0", "Known", "", "SP", "", "Sand"}, {"5", "known", "", "SW", "", "Sand again"}}, {}},
        GoldenCase{"inferred_and_queried_full",
                   1,
                   {{"0", "Known", "", "SP", "", "Sand"},
                    {"5", "Inferred", "", "SW", "", "Sand"},
                    {"10", "Queried", "", "SP", "", "Sand"}},
                   {QStringLiteral("Full"), QStringLiteral("False")}},
        // 0.02 inch high (0.05 ft at 0.4 in/ft), then a layer closer than a line of text.
        GoldenCase{"thin_and_close",
                   1,
                   {{"0", "Known", "", "SP", "Very dense", "Brown SAND with gravel"},
                    {"0.05", "Known", "", "SW", "Loose", "Gray SAND"},
                    {"0.1", "Known", "", "SP", "", "Sand"}}, {}},
        GoldenCase{"tick_minor_bracket",
                   1,
                   {{"0", "Known", "", "SP", "", "Sand"},
                    {"4", "Tick", "", "", "", "wet"},
                    {"8", "Minor", "", "", "", "cobbles"},
                    {"12", "Bracket", "13", "SW", "", "clay seam"}}, {}}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

TEST_F(DescriptionColumnTest, CarriedLayerGetsASolidTopContactAndOnlyTheRestOfItsText)
{
    row(log.layers, 1, {"0", "Known", "", "SP", "", "Brown SAND"});
    row(log.layers, 2, {"10", "Known", "", "SW", "", ""});
    row(log.layers, 3, {"30", "Known", "", "SP", "", "Gray SAND"});
    draw(2);
    EXPECT_EQ(context.logTop, 2);
    EXPECT_EQ(context.logBottom, 10);
    // Row 2, the last layer above the page, carries over; its description is empty.
    EXPECT_FALSE(descriptions().join("|").contains("(cont.)"));
    EXPECT_TRUE(lines().contains("1.7 2 1.7 2")) << lines().join("\n").toStdString();
    EXPECT_TRUE(lines().contains("0.9 2 1.3 2"));

    // A description printed whole where its layer starts is not printed again.
    page.clearLines();
    log.layers.setCell(2, 6, QStringLiteral(" Silty SAND "));
    draw(2);
    EXPECT_EQ(descriptions(), QStringList{"Gray SAND"});

    // One cut at the foot of its sheet goes on at the top of the next, marked there.
    QStringList words;
    for (int k = 1; k <= 40; ++k)
        words << QStringLiteral("w%1").arg(k);
    row(log.layers, 2, {"19", "Known", "", "SW", "", words.join(' ')});
    page.clearLines();
    draw(1);
    const QStringList first = descriptions();
    page.clearLines();
    draw(2);
    const QStringList second = descriptions();
    ASSERT_FALSE(second.isEmpty());
    EXPECT_TRUE(second.first().startsWith("w")) << second.join("|").toStdString();
    EXPECT_TRUE(second.join(' ').contains("(cont.)")) << second.join("|").toStdString();
    // Every word once, in order, across the two sheets.
    QStringList printedWords = (first + second).join(' ').split(' ', Qt::SkipEmptyParts);
    printedWords.removeAll("(cont.)");
    printedWords.removeAll("Brown");
    printedWords.removeAll("Gray");
    printedWords.removeAll("SAND");
    EXPECT_EQ(printedWords, words);
}

TEST_F(DescriptionColumnTest, LayerStartingAtThePageTopCarriesNothingOver)
{
    row(log.layers, 1, {"0", "Known", "", "SP", "", "Brown SAND"});
    row(log.layers, 2, {"20", "Known", "", "SW", "", "Gray SAND"});
    draw(2);
    EXPECT_EQ(descriptions(), QStringList{"Gray SAND"});
}

TEST_F(DescriptionColumnTest, BottomOfBoringIsConvertedToTheOutputUnit)
{
    metricOutput();
    job.firstPageRange = 10;
    row(log.layers, 1, {"0", "Known", "", "SP", "", "Sand"});
    row(log.layers, 2, {"25", "Bottom", "", "", "", "Bottom of Boring at 25 feet"});
    draw(1);
    EXPECT_EQ(descriptions().value(1), "Bottom of Boring at 7.62 meters");
    // However it is capitalised, and with the full stop that ends a sentence.
    for (const char* typed : {"Bottom of boring at 25 feet.", "BOTTOM OF BORING at 25 feet"}) {
        page.clearLines();
        row(log.layers, 2, {"25", "Bottom", "", "", "", typed});
        draw(1);
        const QString shown = descriptions().join(' ').simplified();
        EXPECT_TRUE(shown.contains("7.62 meters")) << shown.toStdString();
    }

    // A feet log printed in feet reads as typed.
    row(log.layers, 2, {"25", "Bottom", "", "", "", "Bottom of Boring at 25 feet"});
    page.clearLines();
    log.units = UnitWords();
    job.firstPageRange = 30;
    draw(1);
    EXPECT_EQ(descriptions().value(1), "Bottom of Boring at 25 feet");
}

TEST_F(DescriptionColumnTest, GroupSymbolColumnShowsSymbolsWithoutStarOrParentheses)
{
    const struct {
        const char* soil;
        const char* shown;  // "" for nothing printed in the column
    } cases[] = {{"SP*", "SP"}, {"(approx.)", ""}, {"None", ""}, {"User2", "Siltstone"}, {"Sandstone", "Sandstone"}};
    for (const auto& c : cases) {
        log = LogReader();
        page.clearLines();
        row(log.layers, 1, {"0", "Known", "", c.soil, "", ""});
        draw(1);
        const QStringList texts = printed();
        // A rock's name may take two lines of the narrow column.
        if (*c.shown)
            EXPECT_EQ(texts.join(QString()).trimmed(), QLatin1String(c.shown)) << c.soil;
        else
            EXPECT_TRUE(texts.isEmpty()) << c.soil << ": " << texts.join("|").toStdString();
    }
}

TEST_F(DescriptionColumnTest, BracketWithoutABottomStaysAtItsTop)
{
    row(log.layers, 1, {"0", "Known", "", "SP", "", "Sand"});
    row(log.layers, 2, {"10", "Thin", "", "", "", "seam"});
    row(log.layers, 3, {"12", "Bracket", "", "SW", "", "lens"});
    draw(1);
    // Layers at 10 and 12 feet stand at 6 and 6.8 inches; their texts are centred there.
    const double half = page.TextHeight("A") / 2;
    for (const auto& [text, y] : {std::pair{"seam", 6.0}, std::pair{"lens", 6.8}}) {
        const QString line = onPage({"Print"}).filter(QLatin1String(text)).value(0);
        EXPECT_NEAR(line.section(' ', -1).toDouble(), y - half, 1e-6) << line.toStdString();
    }
    // No fill reaches above the bracket's top (6.8 inches, 4080 pixels).
    const QStringList fills = compacted().filter("fill ");
    ASSERT_FALSE(fills.isEmpty());
    EXPECT_GE(fills.last().section(' ', 6, 6).toDouble(), 4079) << fills.join("\n").toStdString();
}

TEST_F(DescriptionColumnTest, ATextTheSheetCannotHoldGoesOnOnTheNextAndIsNeverLiftedOverTheTextAbove)
{
    QStringList words;
    for (int k = 1; k <= 12; ++k)
        words << QStringLiteral("bed%1").arg(k);
    row(log.layers, 1, {"0", "Known", "", "SP", "", "Sand"});
    row(log.layers, 2, {"19.5", "Known", "", "SW", "", words.join(' ')});
    row(log.layers, 3, {"19.9", "Known", "", "SW", "", "Too late for this page"});
    row(log.layers, 4, {"19.95", "Known", "", "SW", "", "Bottom of Boring at 20 feet"});
    // Where each text stands (inches): its top and its foot.
    auto at = [&](const QString& text) -> std::pair<double, double> {
        for (const QString& line : page.lines())
            if (line.startsWith("Print \"" + text + "\""))
                return {line.section('"', -1).section(' ', 2, 2).toDouble(),
                        line.section('"', -1).section(' ', 2, 2).toDouble() + page.TextHeight(text)};
        return {-1, -1};
    };

    // Every text on the sheet stands below the one before it and inside the frame.
    draw(1);
    double above = context.logTop;
    for (const QString& text : descriptions()) {
        const auto [top, foot] = at(text);
        EXPECT_GE(top, above) << text.toStdString();
        EXPECT_LE(foot, context.logBottom + 1e-9) << text.toStdString();
        above = foot;
    }
    EXPECT_FALSE(printed().contains("Too late for this page"));
    EXPECT_FALSE(printed().contains("Bottom of Boring at 20 feet"));

    // They go on at the top of the next sheet's column; texts not begun before carry
    // no "(cont.)". One standing beside another layer's depths there is led by its
    // own; the last layer goes on down the sheet, beside its own depths.
    page.clearLines();
    draw(2);
    const QStringList next = descriptions();
    ASSERT_GE(next.size(), 2);
    EXPECT_EQ(next.mid(next.size() - 2),
              (QStringList{"19.9 ft: Too late for this page", "Bottom of Boring at 20 feet"}));
    EXPECT_GE(at(next.first()).first, context.logTop);
}

TEST_F(DescriptionColumnTest, WithoutADescriptionColumnTheDepthColumnGivesItsPlace)
{
    context.columnLayout.columns.remove(QStringLiteral("materialdescription"));
    context.columnLayout.columns[QStringLiteral("depth")].top = 2.5;
    row(log.layers, 1, {"0", "Known", "", "SP", "", "Sand"});
    draw(1);
    // The sheet's log area starts at the depth column's top; drawing leaves the job's
    // columns as they were.
    EXPECT_EQ(job.plan->page(1)->logTop, 2.5);
    EXPECT_FALSE(context.columnLayout.columns.contains(QStringLiteral("materialdescription")));
    EXPECT_TRUE(printed().filter("Sand").isEmpty());
}

TEST_F(DescriptionColumnTest, LayerFontSizeAboveZeroIsUsedForItsRowOnly)
{
    row(log.layers, 1, {"0", "Known", "", "", "", "Big", "12"});
    row(log.layers, 2, {"5", "Known", "", "", "", "Zero", "0"});
    row(log.layers, 3, {"10", "Known", "", "", "", "Word", "Default"});
    draw(1);
    // Each description is printed at the size in force just before its Print; the
    // log's 8 points read back as the surface renders them.
    page.setFontSize(8);
    const QString logSize = QString::number(page.FontSize());
    QString last;
    QStringList printedAt;
    for (const QString& line : onPage({"FontSize", "Print"})) {
        if (line.startsWith("FontSize"))
            last = line.section(' ', 1, 1);
        else
            printedAt << line.section('"', 1, 1) + "@" + last;
    }
    EXPECT_EQ(printedAt, (QStringList{"Big@12", "Zero@" + logSize, "Word@" + logSize}));
    EXPECT_EQ(QString::number(page.FontSize()), logSize);
}

// A contact line across the other columns runs through no text of the sheet: the
// boring's bottom, full width, breaks where the last sample's row stands on it.
TEST_F(DescriptionColumnTest, ContactLinesBreakWhereATextStandsOnThem)
{
    row(log.layers, 1, {"0", "Known", "", "SP", "", "Sand"});
    row(log.layers, 2, {"10", "Bottom", "", "", "", "Bottom of Boring"});
    row(log.samples, 1, {"9.5", "SPT", "S-1", "12", "18-14-50", "", "6.1"});  // its row centred on 10 feet
    draw(1);
    QList<const PlacedText*> row;
    for (const PlacedText& t : job.plan->page(1)->texts)
        if (t.role == TextRole::SampleLabel || t.role == TextRole::SampleBlows || t.role == TextRole::SampleLab)
            row << &t;
    ASSERT_EQ(row.size(), 3);
    const double bottomY = 2 + 0.4 * 10;
    int across = 0;
    for (const QString& line : lines()) {
        const QStringList v = line.split(' ');
        if (std::abs(v[1].toDouble() - bottomY) > 1e-9 || std::abs(v[3].toDouble() - bottomY) > 1e-9)
            continue;
        ++across;
        const double x1 = std::min(v[0].toDouble(), v[2].toDouble()), x2 = std::max(v[0].toDouble(), v[2].toDouble());
        for (const PlacedText* t : row) {
            ASSERT_TRUE(t->y < bottomY && t->bottom() > bottomY) << t->lines.join(' ').toStdString();
            EXPECT_FALSE(x1 < t->right && x2 > t->left) << line.toStdString() << " through " << t->lines.join(' ').toStdString();
        }
    }
    EXPECT_GT(across, 3);  // the line goes on on both sides of each
}

// A tab pasted from a spreadsheet separates words as a space does: the line is printed
// as it was measured (a tab was drawn wider than measured, past the column).
TEST_F(DescriptionColumnTest, TabsInADescriptionPrintAsSpaces)
{
    row(log.layers, 1, {"0", "Known", "", "SP", "",
                        "Sandy SILT\twith\ttabs, olive brown, 10\u00b0 to 15\u00b0 bedding, moist, fine grained"});
    draw(1);
    const QStringList printed = descriptions();
    ASSERT_GE(printed.size(), 2);
    EXPECT_FALSE(printed.join(' ').contains(u'\t'));
    EXPECT_EQ(printed.join(' ').simplified(),
              QStringLiteral("Sandy SILT with tabs, olive brown, 10\u00b0 to 15\u00b0 bedding, moist, fine grained"));
    for (const QString& line : printed)
        EXPECT_LE(page.TextWidth(line), 2.4 - 4 * page.TextWidth("A") + 1e-9) << line.toStdString();
}

} // namespace
