// The key page's blocks, their stacking, and the free legends of a page, recorded
// from small template fragments.
#include "../render/ColumnsTest.h"

#include "core/XmlNode.h"
#include "print/KeyBlock.h"
#include "print/KeyPage.h"
#include "render/HatchPattern.h"

#include <ui/ScriptedResponder.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

namespace {

using namespace stratik;

// Tests edit this text by exact match: one replaces LineSpacing="1.3", another cuts out the
// LabelFont element. The sizes also recur as numbers, 6 where a box is measured and 7 where a
// description's height is, so change them together.
const char* const kFonts = "<TitleFont Size=\"8\" Bold=\"True\" Underlined=\"False\"/>"
                           "<BoxFont Size=\"6\" Bold=\"False\" Underlined=\"False\"/>"
                           "<LabelFont Size=\"7\" Bold=\"True\" Underlined=\"\"/>"
                           "<DescriptionFont Size=\"7\" Bold=\"\" Underlined=\"False\" LineSpacing=\"1.3\"/>";

// A text table with its attributes, items and (unless given) the fonts above.
QString textBox(const QString& title, const QString& attributes, const QStringList& items,
                const QString& fonts = kFonts, const QString& tag = "TextBox")
{
    // The five values go in with one multi-argument call, so a percent sign inside a title or an
    // item is not taken for another place marker. Nothing is escaped: callers pass text that is
    // already valid XML.
    return QStringLiteral("<%1 Title=\"%2\" %3>%4%5</%1>").arg(tag, title, attributes, fonts, items.join(""));
}

QString symbolLegend(const QString& title, const QString& attributes, const QStringList& items,
                     const QString& tag = "SymbolLegend")
{
    // Unlike a text table, a symbol legend has no font elements; its title boldness and item font
    // size are attributes, which callers supply through the frame.
    return QStringLiteral("<%1 Title=\"%2\" %3>%4</%1>").arg(tag, title, attributes, items.join(""));
}

const char* const kSymbolFrame =
    "TitleBold=\"True\" BoxHeight=\"0.2\" BoxWidth=\"0.3\" OffsetFromBox=\"0.1\" ItemFontSize=\"7\"";

// n text items "Label i" / "Description i", boxed when box is given.
QStringList textItems(int n, const QString& box = "")
{
    // A given box text becomes BoxSizeText, while BoxedText is just "x". The tests can thus tell
    // the two apart: a boxed item prints its number, never the "x".
    QStringList items;
    for (int i = 1; i <= n; ++i)
        items << QStringLiteral("<Item Label=\"Label %1\" Description=\"Description %1\" BoxedText=\"%2\" "
                                "BoxSizeText=\"%3\"/>")
                     .arg(i)
                     .arg(box.isEmpty() ? "" : "x", box);
    return items;
}

QString symbolItem(const QString& type, const QString& symbol, const QString& description)
{
    return QStringLiteral("<Item SymbolType=\"%1\" Symbol=\"%2\" Description=\"%3\"/>").arg(type, symbol, description);
}

QStringList samplerItems(int n)
{
    // The descriptions count from 0 and the symbol is empty, so the position in the list is the
    // only thing by which one sampler item differs from another.
    QStringList items;
    for (int i = 0; i < n; ++i)
        items << symbolItem("Sampler", "", QStringLiteral("Sampler %1").arg(i));
    return items;
}

// The six blocks of the key page, in another order than they are drawn.
QString sixBlocks(int samplers = 3, int others = 2)
{
    QStringList other = {symbolItem("Other", "Water", "Water level"), symbolItem("Other", "Arrow", "Contact"),
                         symbolItem("Other", "Inferred", "Inferred contact")};
    // YCoord gives the drawing order: descriptions 2, abbreviations 4, materials 5, samplers 7,
    // others 8, notes 9. Samplers span 0.1 to 3.6 across and others start at 3.7, so the two fit
    // side by side; their differing YCoords make an equal printed top proof of a shared start.
    return textBox("GENERAL NOTES", "XCoord=\"0.1\" YCoord=\"9\" TotalWidth=\"7\" NumCols=\"1\"", textItems(2)) +
           symbolLegend("OTHER GRAPHIC SYMBOLS", QStringLiteral("XCoord=\"3.7\" YCoord=\"8\" TotalWidth=\"3.4\" "
                                                                "NumCols=\"1\" %1").arg(kSymbolFrame),
                        other.mid(0, others)) +
           symbolLegend("TYPICAL SAMPLER GRAPHIC SYMBOLS", QStringLiteral("XCoord=\"0.1\" YCoord=\"7\" "
                                                                          "TotalWidth=\"3.5\" NumCols=\"1\" %1")
                                                               .arg(kSymbolFrame),
                        samplerItems(samplers)) +
           textBox("COLUMN DESCRIPTIONS", "XCoord=\"0.1\" YCoord=\"2\" TotalWidth=\"7\" NumCols=\"2\" ItemsPerCol=\"2\"",
                   textItems(3, "10")) +
           textBox("FIELD AND LABORATORY TEST ABBREVIATIONS",
                   "XCoord=\"0.1\" YCoord=\"4\" TotalWidth=\"7\" NumCols=\"1\"", textItems(2)) +
           symbolLegend("TYPICAL MATERIAL GRAPHIC SYMBOLS", QStringLiteral("XCoord=\"0.1\" YCoord=\"5\" "
                                                                           "TotalWidth=\"7\" NumCols=\"2\" %1")
                                                                .arg(kSymbolFrame),
                        {symbolItem("Soil", "SM", "Silty sand"), symbolItem("Soil", "CL", "Lean clay"),
                         symbolItem("Soil", "GP", "Poorly graded gravel")});
}

// Fixture that writes a fragment into a template file, loads it, draws it on the recording page of
// the base class and reads positions back from the recorded lines. A test may draw many times, but
// the page keeps its lines until they are cleared.
class KeyBlocksTest : public ColumnsTest {
protected:
    void SetUp() override
    {
        // The base goes first, so that the values assigned below are the ones that stand when a
        // test runs.
        ColumnsTest::SetUp();
        hatchFile = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/hatch.ini");
        // The two offsets differ, so mixed-up axes would show. They are part of every recorded
        // position: XCoord 1 is printed at 1.25 and YCoord 2 at 2.5.
        job.pageOffsetX = 0.25;
        job.pageOffsetY = 0.5;
    }

    // A template whose Key holds key and whose Global holds global; returns the Key.
    XmlNode load(const QString& key, const QString& global = "")
    {
        // Each load gets a file name of its own, t1.tpl, t2.tpl and so on, so a test can load as
        // often as it likes without writing over an earlier template.
        const QString path = programFile(QStringLiteral("t%1.tpl").arg(++files_));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("<StratikTemplate><Global>%1</Global><Key>%2</Key></StratikTemplate>")
                      .arg(global, key)
                      .toUtf8());
        // Closing writes out what the file still buffers; loading before that could read a cut-off
        // template.
        out.close();
        root_ = XmlNode::create();
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(root_.loadFile(path));
        return root_.childWithTag("Key");
    }

    std::optional<double> block(const QString& key, const QString& title, const QString& kind,
                                const QVariant& start = {})
    {
        // Draws one block alone, without clearing the page. The result is empty when no block
        // matches, else the block's bottom. Mind the two scales: start is given without the page
        // offset, while the returned bottom includes it.
        return printKeyBlock(page, job, load(key), title, kind, start);
    }

    // The whole key page composition over key.
    QStringList compose(const QString& key, const QString& global = "")
    {
        // Recording and scatter sequence both start afresh, so that two compositions of the same
        // key can be compared line for line.
        page.clearLines();
        resetScatterSequence();
        const XmlNode node = load(key, global);
        printKeyBlocks(page, job, context, root_, node, 0);
        return compacted();
    }

    // y at which text was printed first; -1 when it was not printed.
    double printedY(const QString& text) const
    {
        // A recorded line reads like: Print "Notes" 1.25 3.5. The text is all between the first
        // and the last quote, so inner quotes survive. What follows the last quote begins with a
        // space, which makes field 0 empty, field 1 x and field 2 y.
        for (const QString& line : onPage({"Print"}))
            if (line.section('"', 1, -2) == text)
                return line.section('"', -1).section(' ', 2, 2).toDouble();
        return -1;
    }
    double printedX(const QString& text) const
    {
        for (const QString& line : onPage({"Print"}))
            if (line.section('"', 1, -2) == text)
                return line.section('"', -1).section(' ', 1, 1).toDouble();
        return -1;
    }

    // Error forms shown.
    int reports() const
    {
        // The count runs over the whole test and is not reset by clearing the page, so a second
        // expected report is checked as 2, not 1.
        int n = 0;
        for (const ui::Prompt& p : responder_.prompts())
            n += p.kind == ui::Prompt::Kind::Dialog;
        return n;
    }
    void expectReports(int n)
    {
        // Queues one empty answer per expected error form. It has to be called before the drawing
        // that raises them.
        for (int i = 0; i < n; ++i)
            responder_.answerDialog([](QDialog&) {});
    }

    // The document of the latest load, replaced by the next one. The composing functions take it
    // along with its Key node.
    XmlNode root_;
    int files_ = 0;
    ui::ScriptedResponder responder_;
};

void expectKeyGolden(const QString& name, const QStringList& lines)
{
    expectGolden(name, lines, QStringLiteral("app/print/key"));
}

TEST_F(KeyBlocksTest, SixBlocksStackInOrderWithTheirSpacing)
{
    // The layout without a LogVerticalSpacing element is the yardstick for the loop below, in
    // which zero, negative and non-numeric spacings must all fall back to it.
    const QStringList absent = compose(sixBlocks());
    expectKeyGolden("six_blocks.txt", absent);
    // The first block keeps its own position; every later one starts below the last.
    EXPECT_DOUBLE_EQ(printedY("COLUMN DESCRIPTIONS"), 2.5);
    // "Description 3" occurs only in the column descriptions, as the other text tables have two
    // items. The next block lies below it and yet above 4.5, its own YCoord 4 plus 0.5, so it was
    // moved up rather than left in place.
    EXPECT_GT(printedY("FIELD AND LABORATORY TEST ABBREVIATIONS"), printedY("Description 3"));
    EXPECT_LT(printedY("FIELD AND LABORATORY TEST ABBREVIATIONS"), 4.5);
    EXPECT_EQ(printedY("TYPICAL SAMPLER GRAPHIC SYMBOLS"), printedY("OTHER GRAPHIC SYMBOLS"));
    for (const char* spacing : {"0", "-0.1", "abc"})
        EXPECT_EQ(compose(sixBlocks(), QStringLiteral("<LogVerticalSpacing>%1</LogVerticalSpacing>").arg(spacing)),
                  absent)
            << spacing;

    // Read now, because the next composition clears the page. The last pass of the loop has left
    // the default layout on it.
    const double second = printedY("FIELD AND LABORATORY TEST ABBREVIATIONS");
    const double third = printedY("TYPICAL MATERIAL GRAPHIC SYMBOLS");
    expectKeyGolden("six_blocks_spacing_0.05.txt",
                    compose(sixBlocks(), "<LogVerticalSpacing>0.05</LogVerticalSpacing>"));
    // The default gap is 0.01, so a spacing of 0.05 adds 0.04 per gap. The second block has one
    // gap above it and moves by 0.04; the third has two and moves by 0.08.
    EXPECT_NEAR(printedY("FIELD AND LABORATORY TEST ABBREVIATIONS"), second + 0.04, 1e-9);
    EXPECT_NEAR(printedY("TYPICAL MATERIAL GRAPHIC SYMBOLS"), third + 0.08, 1e-9);
}

TEST_F(KeyBlocksTest, GeneralNotesStartBelowTheLowerOfTheSideBySideBlocks)
{
    // The item counts are lopsided in both directions, five samplers against one other symbol and
    // then one against three, so that neither side can pass by being the one looked at by habit.
    const struct {
        const char* name;
        int samplers, others;
    } cases[] = {{"notes_below_samplers.txt", 5, 1}, {"notes_below_others.txt", 1, 3}};
    for (const auto& c : cases) {
        const QStringList drawn = compose(sixBlocks(c.samplers, c.others));
        expectKeyGolden(c.name, drawn);
        // The printed position includes the page offset but a start top does not, hence the
        // subtraction before the two blocks are measured one by one from the same top.
        const double top = printedY("TYPICAL SAMPLER GRAPHIC SYMBOLS") - job.pageOffsetY;
        const double sampler = *block(sixBlocks(c.samplers, c.others), "typical sampler graphic symbols",
                                      "SymbolLegend", top);
        const double other = *block(sixBlocks(c.samplers, c.others), "other graphic symbols", "SymbolLegend", top);
        // With equal bottoms the comparison below could not tell the lower block from the other.
        EXPECT_NE(sampler, other);
        page.clearLines();
        compose(sixBlocks(c.samplers, c.others));
        // The bottoms already include the page offset, so they compare directly with a printed
        // position; 0.01 is the default gap.
        EXPECT_NEAR(printedY("GENERAL NOTES"), std::max(sampler, other) + 0.01, 1e-9) << c.name;
    }
}

TEST_F(KeyBlocksTest, ABlockThePageDoesNotHoldLeavesTheRunningTop)
{
    // Without column descriptions the abbreviations stay at their own place, not at
    // the paper's top over the header.
    QString key = sixBlocks();
    // The lazy match stops at the first closing tag. A greedy one would run on to the last text
    // table and take the blocks between along.
    key.remove(QRegularExpression("<TextBox Title=\"COLUMN DESCRIPTIONS\".*?</TextBox>"));
    compose(key);
    EXPECT_EQ(printedY("COLUMN DESCRIPTIONS"), -1);
    // With no block above to follow, its own YCoord counts: 4 plus the offset 0.5.
    EXPECT_DOUBLE_EQ(printedY("FIELD AND LABORATORY TEST ABBREVIATIONS"), 4.5);
    // Without the sampler block the notes start below the other symbols.
    key = sixBlocks();
    key.remove(QRegularExpression("<SymbolLegend Title=\"TYPICAL SAMPLER.*?</SymbolLegend>"));
    compose(key);
    EXPECT_GT(printedY("OTHER GRAPHIC SYMBOLS"), printedY("Poorly graded gravel"));
    EXPECT_GT(printedY("GENERAL NOTES"), printedY("Contact"));
}

TEST_F(KeyBlocksTest, BlocksAreFoundByTitleInAnyLetterCaseAndKind)
{
    const QString key = textBox("Column Descriptions", "XCoord=\"1\" YCoord=\"2\" TotalWidth=\"4\" NumCols=\"1\"",
                                textItems(1));
    EXPECT_TRUE(block(key, "COLUMN descriptions", "TextBox").has_value());
    EXPECT_DOUBLE_EQ(printedX("Column Descriptions"), 1.25);
    page.clearLines();
    // One letter short of the title: the whole title has to match, not just its beginning.
    EXPECT_FALSE(block(key, "column description", "TextBox").has_value());
    EXPECT_FALSE(block(key, "column descriptions", "SymbolLegend").has_value());
    // The kind is the element's tag as written.
    EXPECT_FALSE(block(key, "column descriptions", "textbox").has_value());
    EXPECT_FALSE(block(key, "column descriptions", "Picture").has_value());
    // The page was cleared after the successful block, so this covers all the lookups that found
    // nothing: none of them left a mark.
    EXPECT_TRUE(onPage().isEmpty());
}

TEST_F(KeyBlocksTest, AStartTopReplacesYCoordUnlessEmptyZeroOrNotANumber)
{
    const QString key = textBox("Notes", "XCoord=\"1\" YCoord=\"3\" TotalWidth=\"4\" NumCols=\"1\"", {});
    const struct {
        QVariant start;
        double titleY;
    } cases[] = {{QVariant(0.0), 3.5}, {QVariant(), 3.5}, {QVariant(QString()), 3.5}, {QVariant(QStringLiteral("x")), 3.5},
                 {QVariant(2.5), 3.0}, {QVariant(QStringLiteral("2.5")), 3.0}};
    // YCoord is 3, so an unusable start prints the title at 3.5. A start of 2.5, as a number or as
    // text, prints it at 3.0. A start of 0 counts as none and cannot place a block at the paper's
    // top.
    for (const auto& c : cases) {
        page.clearLines();
        const std::optional<double> bottom = block(key, "notes", "TextBox", c.start);
        EXPECT_DOUBLE_EQ(printedY("Notes"), c.titleY) << c.start.toString().toStdString();
        // Without items the result is the top of the columns, below the title.
        ASSERT_TRUE(bottom.has_value());
        EXPECT_GT(*bottom, c.titleY);
        EXPECT_LT(*bottom, c.titleY + 0.3);
    }
}

TEST_F(KeyBlocksTest, ItemsFillTheirColumns)
{
    for (const char* perCol : {"3", "0"}) {
        // Cleared on each pass, so after the loop the page holds only the "0" layout, which the
        // last check reads.
        page.clearLines();
        block(textBox("Notes", QStringLiteral("XCoord=\"0.1\" YCoord=\"1\" TotalWidth=\"7\" NumCols=\"2\" "
                                              "ItemsPerCol=\"%1\"").arg(perCol),
                      textItems(7)),
              "notes", "TextBox");
        expectKeyGolden(QStringLiteral("seven_items_per_col_%1.txt").arg(perCol), compacted());
    }
    // "3": items 1 to 3 left, 4 to 7 right; "0": all seven left.
    EXPECT_EQ(printedIn(0, 3.5).filter("Description").size(), 7);
}

TEST_F(KeyBlocksTest, BoxedItemNumbersAndLineSpacing)
{
    const QString frame = "XCoord=\"1\" YCoord=\"1\" TotalWidth=\"4\" NumCols=\"1\"";
    block(textBox("Boxed", frame, textItems(2, "00")), "boxed", "TextBox");
    expectKeyGolden("boxed_numbers.txt", compacted());
    // Size 6 is that of BoxFont, needed to measure "00" as the block did. The lines are already
    // recorded, so changing the font here does not affect them.
    page.setFontSize(6);
    const double width = page.TextWidth("00") * 1.1;
    const QStringList lines = onPage({"Line"});
    ASSERT_FALSE(lines.isEmpty());
    // The first side of the first box runs from its left edge to 1.1 times "00".
    const QStringList top = lines.first().split(' ');
    // A recorded line holds its start in fields 1 and 2 and its end in fields 3 and 4, so the
    // difference of fields 3 and 1 is the width of the box.
    EXPECT_NEAR(top[3].toDouble() - top[1].toDouble(), width, 1e-9);
    // The box begins at 1.25, so this narrow strip lies just inside its left edge. The item's
    // number is found there, though its BoxedText is "x".
    EXPECT_EQ(printedIn(1.26, 1.3).first(), "1");

    // Without BoxSizeText the boxed text is printed as it stands, unboxed.
    page.clearLines();
    // Made without a box and then given only BoxedText, so BoxSizeText stays empty.
    QStringList unboxed = textItems(1);
    unboxed[0].replace("BoxedText=\"\"", "BoxedText=\"x\"");
    block(textBox("Plain", frame, unboxed), "plain", "TextBox");
    EXPECT_TRUE(onPage({"Line"}).isEmpty());
    EXPECT_DOUBLE_EQ(printedX("x"), 1.25);

    // The gap below an item: three text heights without LineSpacing, none with 1.
    for (const auto& [spacing, heights] : {std::pair<const char*, double>{"", 3}, {"LineSpacing=\"1\"", 0}}) {
        page.clearLines();
        QString fonts = kFonts;
        fonts.replace("LineSpacing=\"1.3\"", spacing);
        const std::optional<double> bottom = block(textBox("Gap", frame, textItems(1), fonts), "gap", "TextBox");
        // Size 7 is that of DescriptionFont; the text height must be taken in the font of the
        // description it is added to.
        page.setFontSize(7);
        const double below = printedY("Description 1") + page.TextHeight("A");
        // The description fits on one line, so its top plus one text height is its lower edge, and
        // what is left up to the block's bottom is the gap under test.
        EXPECT_NEAR(*bottom, below + heights * page.TextHeight("A"), 1e-9) << spacing;
    }
}

TEST_F(KeyBlocksTest, UnusedSymbolItemsLeaveNoGap)
{
    QStringList items;
    // Items 2 and 6 of the ten are unused, which leaves eight. They are spread over the three
    // columns as if the unused ones were not there.
    for (int i = 0; i < 10; ++i)
        items << (i == 2 || i == 6 ? symbolItem("Unused", "", QStringLiteral("Gap %1").arg(i))
                                   : symbolItem("Soil", "CL", QStringLiteral("Clay %1").arg(i)));
    block(symbolLegend("Materials", QStringLiteral("XCoord=\"0\" YCoord=\"1\" TotalWidth=\"6.1\" NumCols=\"3\" %1")
                                        .arg(kSymbolFrame),
                       items),
          "materials", "SymbolLegend");
    expectKeyGolden("unused_items.txt", compacted());
    // Columns of 2 inches: 3, 3 and 2 items, the gaps not printed.
    EXPECT_EQ(printedIn(0, 2).size(), 4);  // the title and three items
    EXPECT_EQ(printedIn(2, 4).size(), 3);
    EXPECT_EQ(printedIn(4, 6).size(), 2);
    EXPECT_TRUE(printed().filter("Gap").isEmpty());
}

TEST_F(KeyBlocksTest, SamplerSymbolsFollowTheItemsPosition)
{
    const QString frame = QStringLiteral("XCoord=\"0\" YCoord=\"1\" TotalWidth=\"4\" NumCols=\"1\" %1").arg(kSymbolFrame);
    block(symbolLegend("Samplers", frame, samplerItems(10)), "samplers", "SymbolLegend");
    expectKeyGolden("sampler_positions.txt", compacted());
    // Drawing the symbols must leave the surface measuring in inches, the unit in which positions
    // are given.
    EXPECT_EQ(page.ScaleMode(), draw::kInches);
    // The page legends draw no symbol from position 8 on.
    page.clearLines();
    // The same ten items under the page legend's tag, to be compared with the key block above.
    printPageLegends(page, job, context, root_,
                     load(symbolLegend("Samplers", frame, samplerItems(10), "SymbolLegend2")), 0);
    expectKeyGolden("legend_sampler_positions.txt", compacted());
}

TEST_F(KeyBlocksTest, OtherMarksByTheirExactName)
{
    QStringList items;
    // "water" differs from "Water" in its first letter's case alone, to show that the names are
    // matched exactly. Every item prints its description, whatever its mark.
    for (const char* mark : {"Water", "Water2", "Arrow", "Inferred", "Queried", "water", "Lightning"})
        items << symbolItem("Other", mark, QStringLiteral("Mark %1").arg(mark));
    block(symbolLegend("Other", QStringLiteral("XCoord=\"0\" YCoord=\"1\" TotalWidth=\"4\" NumCols=\"1\" %1")
                                    .arg(kSymbolFrame),
                       items),
          "other", "SymbolLegend");
    expectKeyGolden("other_marks.txt", compacted());
    EXPECT_EQ(printed().filter("Mark ").size(), 7);
    // Seven descriptions and the title make eight texts; each further one must be a question mark.
    // The filter takes a plain string, so "?" is no pattern here.
    EXPECT_EQ(printed().filter("?").size(), printed().size() - 8);  // only the queried line's marks
}

TEST_F(KeyBlocksTest, FaultyFontsAreReportedOnceAndEndTheirBlock)
{
    QString fonts = kFonts;
    fonts.remove(QRegularExpression("<LabelFont[^>]*>"));
    const QString frame = "XCoord=\"1\" YCoord=\"2\" TotalWidth=\"4\" NumCols=\"1\"";
    const QString key = textBox("Column Descriptions", frame, textItems(1), fonts) +
                        textBox("Field and laboratory test abbreviations",
                                "XCoord=\"1\" YCoord=\"4\" TotalWidth=\"4\" NumCols=\"1\"", textItems(1)) +
                        symbolLegend("Other graphic symbols",
                                     "XCoord=\"1\" YCoord=\"6\" TotalWidth=\"4\" NumCols=\"1\" TitleBold=\"\"",
                                     {symbolItem("Other", "Water", "Water")});
    // One report for the table without LabelFont and one for the symbol legend; the sound table
    // between them must add none.
    expectReports(2);
    compose(key);
    EXPECT_EQ(reports(), 2);
    // Nothing of the failed blocks, the others in their own places.
    EXPECT_EQ(printedY("Column Descriptions"), -1);
    EXPECT_EQ(printedY("Other graphic symbols"), -1);
    // The failed block above gives no bottom to stack on, so this one stays at YCoord 4 plus 0.5.
    EXPECT_DOUBLE_EQ(printedY("Field and laboratory test abbreviations"), 4.5);
    QFile log(programFile("Log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count("Stratik.printroutines.printLogs"), 2);
    EXPECT_TRUE(text.contains("LabelFont"));
}

TEST_F(KeyBlocksTest, NoColumnsFailOnceAfterTheTitleAndManyColumnsEndWithTheItems)
{
    for (const char* kind : {"TextBox", "SymbolLegend"}) {
        page.clearLines();
        const QString frame = QStringLiteral("XCoord=\"1\" YCoord=\"2\" TotalWidth=\"4\" NumCols=\"0\" %1").arg(kSymbolFrame);
        // Wrapping kind compares the characters; comparing the bare pointers with == would not.
        const QString key = QLatin1String(kind) == "TextBox" ? textBox("Notes", frame, textItems(2))
                                                             : symbolLegend("Notes", frame, samplerItems(2));
        // Called directly, the block lets the exception out to its caller; the page compositions
        // turn such a failure into a report. The title is drawn before the columns are worked out
        // and so stays on the page.
        EXPECT_THROW(block(key, "notes", kind), std::runtime_error) << kind;
        EXPECT_DOUBLE_EQ(printedY("Notes"), 2.5) << kind;
    }
    // A damaged column count walks only the columns that hold items.
    QElapsedTimer clock;
    clock.start();
    for (const char* kind : {"TextBox", "SymbolLegend"}) {
        page.clearLines();
        // One item per column puts the three items into the first three of 1E9 columns. The time
        // limit after the loop is generous, meant only to catch a walk through all of them.
        const QString frame = QStringLiteral("XCoord=\"1\" YCoord=\"2\" TotalWidth=\"4\" NumCols=\"1E9\" ItemsPerCol=\"1\" %1")
                                  .arg(kSymbolFrame);
        const QString key = QLatin1String(kind) == "TextBox" ? textBox("Notes", frame, textItems(3))
                                                             : symbolLegend("Notes", frame, samplerItems(3));
        const std::optional<double> bottom = block(key, "notes", kind);
        EXPECT_EQ(printed().filter(QRegularExpression("(Description|Sampler) ")).size(), 3) << kind;
        EXPECT_GT(*bottom, printedY("Notes")) << kind;
    }
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(KeyBlocksTest, PageLegendsTextBeforeSymbolsAndEvenColumns)
{
    // The symbol legend stands first in the template, so texts printed before it show that the
    // order comes from the kind and not from the file.
    const QString key =
        symbolLegend("Symbols", QStringLiteral("XCoord=\"0.1\" YCoord=\"1\" TotalWidth=\"6\" NumCols=\"3\" %1")
                                    .arg(kSymbolFrame),
                     {symbolItem("Other", "Water", "First"), symbolItem("Other", "Arrow", "Second"),
                      symbolItem("Other", "Lightning", "Third")},
                     "SymbolLegend2") +
        textBox("Texts", "XCoord=\"0.1\" YCoord=\"5\" TotalWidth=\"6\" NumCols=\"2\" ItemsPerCol=\"1\"", textItems(2),
                kFonts, "TextBox2") +
        textBox("Texts again", "XCoord=\"0.1\" YCoord=\"5\" TotalWidth=\"6\" NumCols=\"1\"", textItems(1, "10"),
                kFonts, "TextBox2");
    printPageLegends(page, job, context, root_, load(key), 1);
    expectKeyGolden("page_legends.txt", compacted());
    EXPECT_EQ(printed().first(), "Texts");
    EXPECT_LT(printed().indexOf("Texts again"), printed().indexOf("Symbols"));
    // Columns 2 inches apart, each text 0.3 right of its column's edge.
    EXPECT_NEAR(printedX("First"), 0.1 + 0.25 + 0.3, 1e-9);
    EXPECT_NEAR(printedX("Second"), 2.1 + 0.25 + 0.3, 1e-9);
    EXPECT_NEAR(printedX("Third"), 4.1 + 0.25 + 0.3, 1e-9);
    // Legends never move for each other.
    EXPECT_EQ(printedY("Texts"), printedY("Texts again"));
    // Nothing for a page without legends.
    page.clearLines();
    // A plain TextBox belongs to the key page; the page legends take only the tags ending in 2.
    printPageLegends(page, job, context, root_, load(textBox("Notes", "NumCols=\"1\"", textItems(1))), 1);
    EXPECT_TRUE(onPage().isEmpty());
}

TEST_F(KeyBlocksTest, APageLegendGoesOnAfterAFailure)
{
    // No columns: the title stays, the division is reported once.
    expectReports(1);
    // Nothing is thrown here, unlike with a single key block: the failure ends in a report and the
    // call returns.
    printPageLegends(page, job, context, root_,
                     load(textBox("Texts", "XCoord=\"1\" YCoord=\"1\" TotalWidth=\"6\" NumCols=\"0\"", textItems(2),
                                  kFonts, "TextBox2")),
                     1);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(printed(), QStringList{"Texts"});
    // A title bold that is no truth value is reported; the legend is drawn in the
    // boldness the surface had.
    page.setFontBold(true);
    page.clearLines();
    expectReports(1);
    printPageLegends(page, job, context, root_,
                     load(symbolLegend("Symbols", "XCoord=\"1\" YCoord=\"1\" TotalWidth=\"6\" NumCols=\"1\" "
                                                  "TitleBold=\"maybe\" ItemFontSize=\"7\"",
                                       {symbolItem("Other", "Water", "First")}, "SymbolLegend2")),
                     1);
    // Two in all: one from the legend without columns and one from this.
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(printed(), (QStringList{"Symbols", "First"}));
    const QStringList calls = onPage({"Print", "FontBold"});
    // The title comes before any change of boldness, so the faulty value was not applied as either
    // true or false.
    EXPECT_TRUE(calls.first().startsWith("Print \"Symbols\"")) << calls.first().toStdString();
}

TEST_F(KeyBlocksTest, AnItemStartsBelowTheWrappedDescriptionAbove)
{
    // Boxes 0.2 inch high beside descriptions 1 inch wide: the first description takes
    // several lines, and the next item stands below its last.
    const QString frame = QStringLiteral("XCoord=\"1\" YCoord=\"2\" TotalWidth=\"1.9\" NumCols=\"1\" TitleBold=\"True\" "
                                         "BoxHeight=\"0.2\" BoxWidth=\"0.3\" OffsetFromBox=\"0.1\" ItemFontSize=\"7\"");
    for (const char* type : {"Soil", "Sampler"}) {
        page.clearLines();
        const QString key = symbolLegend(
            "Legend", frame,
            {symbolItem(type, "SM", "Silty sand with gravel and cobbles, fine to coarse grained, moist to wet"),
             symbolItem(type, "CL", "Next")});
        block(key, "legend", "SymbolLegend");
        // Collects the lowest line of the wrapped description, whose line breaks are not known
        // beforehand: every printed text except the title and the next item. The quotes in the
        // filters keep them to whole texts.
        double lastLine = -1;
        for (const QString& line : onPage({"Print"}))
            if (!line.contains("\"Next\"") && !line.contains("\"Legend\""))
                lastLine = std::max(lastLine, line.section('"', -1).section(' ', 2, 2).toDouble());
        page.setFontSize(7);
        ASSERT_GT(lastLine, 2.3) << type << ": the description wraps";
        // Printed positions are the tops of the texts, so one text height is added to reach the
        // lower edge of the last line.
        EXPECT_GE(printedY("Next"), lastLine + page.TextHeight("A")) << type;
    }
}

TEST_F(KeyBlocksTest, ALegendOfAHundredThousandItemsIsReadInOnePass)
{
    // Each item is fetched once: a legend of 100,000 items prints in moments, where
    // fetching the n-th item anew for each n took minutes.
    QString items = symbolItem("Soil", "SM", "First");
    for (int i = 0; i < 100000; ++i)
        items += "<Item SymbolType=\"Unused\"/>";
    // This is item 100,002 of the legend but the second one drawn; the unused items between take
    // up no room and print nothing.
    items += symbolItem("Soil", "CL", "Last");
    const QString frame = QStringLiteral("XCoord=\"1\" YCoord=\"2\" TotalWidth=\"4\" NumCols=\"1\" %1").arg(kSymbolFrame);
    // The items are already one long string, so the list has a single entry and joining it changes
    // nothing.
    block(symbolLegend("Legend", frame, {items}), "legend", "SymbolLegend");
    EXPECT_EQ(printed(), (QStringList{"Legend", "First", "Last"}));
}

} // namespace
