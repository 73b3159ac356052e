// A long log's plan counts its sheets in one pass and lays the later ones out again
// when they are drawn: every sheet so laid out, in whatever order sheets are asked
// for, is the sheet one pass over every sheet lays out, and the count, the far texts
// and what the questions need are those of that pass.
#include "ColumnsTest.h"

#include "render/PagePlan.h"
#include "render/SheetCount.h"
#include "render/SheetPlanner.h"

#include <draw/MeasuringSurface.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

using namespace stratik;

class LaterSheetsTest : public ColumnsTest {
protected:
    // Lays every sheet of the log out on one planner and each again on a planner that
    // has measured nothing, from the same start: the two must be alike. The sheets;
    // the texts with a depth written in front are added to *tied.
    int expectSheetsAsIfMetFirst(double depth, int* tied = nullptr);
};

QString number(double value) { return QString::number(value, 'g', 17); }

// Everything a sheet's plan holds, as text.
QStringList described(const PagePlan& sheet)
{
    QStringList out{QStringLiteral("page %1 %2-%3 y %4-%5 cont %6")
                        .arg(sheet.page)
                        .arg(number(sheet.pageTop), number(sheet.pageBottom), number(sheet.logTop),
                             number(sheet.logBottom))
                        .arg(sheet.continuation)};
    for (const PlacedText& t : sheet.texts)
        out << QStringLiteral("text %1 %2 %3 [%4] x %5 y %6 wanted %7 size %8 lh %9 box %10-%11 %12%13%14 tie %15 depth %16")
                   .arg(int(t.role))
                   .arg(t.row)
                   .arg(t.part)
                   .arg(t.lines.join(u'|'), number(t.x), number(t.y), number(t.wantedY), number(t.size),
                        number(t.lineHeight), number(t.left), number(t.right))
                   .arg(t.centre)
                   .arg(t.closingLine)
                   .arg(t.carried)
                   .arg(t.tie, number(t.depth));
    for (const PlacedPicture& p : sheet.pictures)
        out << QStringLiteral("picture %1 %2 %3 %4 %5 %6")
                   .arg(p.row)
                   .arg(p.file, number(p.x), number(p.y), number(p.width), number(p.height));
    for (const Leader& l : sheet.leaders)
        out << QStringLiteral("leader %1 %2 %3 %4").arg(number(l.x1), number(l.y1), number(l.x2), number(l.y2));
    for (const WaterPlace& w : sheet.water)
        out << QStringLiteral("water %1 %2 %3 %4 %5").arg(w.index).arg(number(w.x), number(w.y)).arg(w.filled).arg(number(w.bottom));
    QStringList contacts;
    for (auto it = sheet.contactY.cbegin(); it != sheet.contactY.cend(); ++it)
        contacts << QStringLiteral("contact %1 %2 %3").arg(it.key()).arg(number(it.value())).arg(sheet.tiedContacts.contains(it.key()));
    contacts.sort();
    return out + contacts + sheet.undefinedSamplers;
}

QStringList described(const std::vector<FarText>& far)
{
    QStringList out;
    for (const FarText& f : far)
        out << QStringLiteral("far %1 %2 %3 %4 %5 %6")
                   .arg(int(f.role))
                   .arg(f.row)
                   .arg(number(f.depth), number(f.beside))
                   .arg(f.sheet)
                   .arg(f.words);
    return out;
}

QString words(QRandomGenerator& random, int count)
{
    static const char* const kWords[] = {"silty", "SAND", "with", "gravel,", "brown", "moist", "dense", "fine-grained",
                                         "CLAY", "(CL)", "trace", "organics", "wet", "very", "stiff"};
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += random.bounded(12) == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
        text += random.bounded(40) == 0 ? QString(60, u'x') : QLatin1String(kWords[random.bounded(15)]);
    }
    return text;
}

TEST_F(LaterSheetsTest, EachLaterSheetIsLaidOutAsInOnePass)
{
    int pastDepth = 0, far = 0;
    for (quint32 seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        log.layers = LogTable();
        log.samples = LogTable();
        // Some logs are crowded (long texts on thin layers: texts go on to later sheets,
        // past the log's depth, far from their depths), some are not.
        const bool crowded = seed % 3 != 0;
        double depth = 0;
        int r = 1;
        for (int k = 0; k < 40; ++k, ++r) {
            row(log.layers, r, {number(depth), k == 0 ? "" : k % 5 == 0 ? "Inferred (- -)" : "Known (---)", "", "SM",
                                k % 2 ? "dense" : "", words(random, int(random.bounded(crowded ? 80 : 12)) + 1)});
            depth += crowded ? 0.5 + random.bounded(30) / 10.0 : 2 + random.bounded(60) / 10.0;
        }
        row(log.layers, r, {number(depth), "Bottom", "", "", "", "Bottom of Boring"});
        for (int k = 0; 5.0 * k + 1 < depth; ++k)
            row(log.samples, k + 1,
                {number(5 * k + 1 + random.bounded(3)), k % 4 == 3 ? "Unknown sampler" : "SPT", QStringLiteral("S-%1").arg(k),
                 "18", "5-8-12", "", "23", "45:12", "", "", "", "", "", words(random, int(random.bounded(crowded ? 40 : 5)))});

        PlanOptions options;
        options.pages = getDepthRange(log, job, depth);
        const SheetGeometry geometry{context.columnLayout, context.columnLength};
        const auto geometryOf = [geometry](int) { return geometry; };

        // One pass over every sheet, each laid out whole.
        draw::MeasuringSurface onePassSurface;
        onePassSurface.setFontName(QStringLiteral("Arial"));
        plan::SheetPlanner planner(onePassSurface, job, log, options, 1, options.pages);
        std::vector<QStringList> onePass;
        std::vector<plan::Unit> carry;
        TextCrowding crowding;
        for (int page = 1; page <= options.pages || !carry.empty(); ++page) {
            const PagePlan sheet = planner.layOut(page, geometry, carry);
            onePass.push_back(described(sheet));
            crowding.room = std::max(crowding.room, sheet.logBottom - sheet.logTop);
            crowding.span = std::max(crowding.span, sheet.pageBottom - sheet.pageTop);
            for (const PlacedText& t : sheet.texts) {
                if (!std::isfinite(t.depth))
                    continue;
                (t.role == TextRole::Description ? crowding.descriptionHeight : crowding.otherHeight) += t.bottom() - t.y;
                crowding.firstDepth = std::min(crowding.firstDepth, t.depth);
                crowding.lastDepth = std::max(crowding.lastDepth, t.depth);
            }
        }
        ASSERT_GT(onePass.size(), 4u);
        pastDepth += int(onePass.size()) > options.pages;
        far += !planner.farTexts.empty();

        // The plan: the first sheet kept, the others laid out when asked for, in an
        // order that makes the plan forget sheets it laid out and lay them out again.
        options.sheetsKept = 1;
        draw::MeasuringSurface surface;
        surface.setFontName(QStringLiteral("Arial"));
        const JobPlan plan = paginate(surface, job, log, geometryOf, options);
        ASSERT_EQ(plan.sheets(), int(onePass.size()));
        EXPECT_EQ(described(plan.farTexts), described(planner.farTexts));
        const double figures[] = {crowding.descriptionHeight, crowding.otherHeight, crowding.firstDepth,
                                  crowding.lastDepth, crowding.room, crowding.span};
        const double planFigures[] = {plan.crowding.descriptionHeight, plan.crowding.otherHeight,
                                      plan.crowding.firstDepth, plan.crowding.lastDepth, plan.crowding.room,
                                      plan.crowding.span};
        for (size_t k = 0; k < std::size(figures); ++k)
            EXPECT_EQ(planFigures[k], figures[k]) << "crowding figure " << k;
        std::vector<int> order;
        for (int page = plan.sheets(); page >= 1; --page)
            order.push_back(page);
        for (int k = 0; k < plan.sheets(); ++k)
            order.push_back(1 + int(random.bounded(plan.sheets())));
        for (const int page : order) {
            const PagePlan* sheet = plan.page(page);
            ASSERT_TRUE(sheet) << page;
            EXPECT_EQ(described(*sheet), onePass[size_t(page - 1)]) << "sheet " << page;
        }
        QStringList undefined;
        for (const QStringList& sheet : onePass)
            undefined += sheet.filter(QStringLiteral("Unknown sampler"));
        EXPECT_EQ(plan.undefinedSamplers, undefined);
        EXPECT_FALSE(undefined.isEmpty());
    }
    // The family holds logs whose texts go on past their depth, and far texts.
    EXPECT_GE(pastDepth, 2);
    EXPECT_GE(far, 2);
}

// A sheet laid out by a planner that has measured nothing yet is the sheet of the one
// pass, whose planner has met the same texts before: a log repeats its descriptions,
// blow counts and laboratory values from sheet to sheet, here at other font sizes, in
// other layer types (tied to their depths or not, cut at a sheet's foot or not), so
// a text measured once must never be taken for another that only reads alike.
TEST_F(LaterSheetsTest, RepeatedTextsMeasureAsIfMetFirst)
{
    static const char* const kSizes[] = {"", "6", "10", "14", "7.5"};
    static const char* const kTypes[] = {"Known (---)", "Inferred (- -)", "Minor", "Queried (-?-)", "Thin"};
    for (quint32 seed = 11; seed <= 14; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        log.layers = LogTable();
        log.samples = LogTable();
        // A few texts, each met again on later sheets in another way.
        QStringList texts;
        for (int k = 0; k < 4; ++k)
            texts << words(random, 3 + int(random.bounded(50)));
        double depth = 0;
        int r = 1;
        for (int k = 0; k < 36; ++k, ++r) {
            row(log.layers, r, {number(depth), k == 0 ? "" : kTypes[random.bounded(5)], number(depth + 1), "SM",
                                k % 3 ? "dense" : "medium dense to very dense", texts[random.bounded(texts.size())],
                                kSizes[random.bounded(5)]});
            depth += 0.5 + random.bounded(40) / 10.0;
        }
        row(log.layers, r, {number(depth), "Bottom", "", "", "", "Bottom of Boring"});
        for (int k = 0; 5.0 * k + 1 < depth; ++k)
            row(log.samples, k + 1,
                {number(5 * k + 1), "SPT", QStringLiteral("S-%1").arg(k % 3), k % 2 ? "18" : "6", k % 4 ? "5-8-12" : "50/3\"",
                 "", "23", "45:12", "", "", "", "", "", texts[random.bounded(texts.size())].left(40), "", "",
                 kSizes[random.bounded(5)]});

        EXPECT_GT(expectSheetsAsIfMetFirst(depth), 3);
    }
}

// A depth written in front of a text narrows its first line by the depth's width: one
// text met again and again on a crowded log, tied to depths written with more and
// fewer digits, breaks its first line as a planner meeting it first breaks it.
TEST_F(LaterSheetsTest, TiedTextsMeasureAsIfMetFirst)
{
    static const char* const kDecimals[] = {"", ".5", ".25", ".75", ".05"};
    int tied = 0;
    for (quint32 seed = 21; seed <= 23; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        log.layers = LogTable();
        log.samples = LogTable();
        const QString text = words(random, 30 + int(random.bounded(30)));
        int r = 1;
        double depth = 0;
        for (int k = 0; k < 40; ++k, ++r) {
            // Thin layers: most texts stand below their depths, each led by its depth.
            const QString top = QString::number(int(depth)) + QLatin1String(kDecimals[random.bounded(5)]);
            row(log.layers, r, {top, k == 0 ? "" : "Known (---)", "", "SM", "", text});
            depth = top.toDouble() + 1 + random.bounded(3);
        }
        row(log.layers, r, {number(depth), "Bottom", "", "", "", "Bottom of Boring"});
        EXPECT_GT(expectSheetsAsIfMetFirst(depth, &tied), 3);
    }
    // The family writes depths in front of texts.
    EXPECT_GT(tied, 20);
}

// A text made smaller until it fits its room (a layer's consistency and symbol, a
// sample's blow count, laboratory values) is met again in rooms of every height, at
// other sizes, in columns of other widths: it prints at the size a planner meeting it
// first gives it, with the same lines.
TEST_F(LaterSheetsTest, ShrinkingTextsMeasureAsIfMetFirst)
{
    static const char* const kSizes[] = {"", "6", "10", "14", "7.5"};
    static const char* const kTexts[] = {"5-8-12", "very stiff to hard", "SP-SM", "50/3\"", "medium dense to very dense",
                                         "12", "GW-GC fine-grained", "soft", "WOH", "CL-ML"};
    static const char* const kLengths[] = {"18", "6", "2", "0.5", "24", ""};
    static const double kAsked[] = {8, 6, 10, 14, 7.5};  // the sizes above, the log's own first
    int smaller = 0;
    for (quint32 seed = 31; seed <= 34; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        log.layers = LogTable();
        log.samples = LogTable();
        auto any = [&] { return QLatin1String(kTexts[random.bounded(int(std::size(kTexts)))]); };
        double depth = 0;
        int r = 1;
        for (int k = 0; k < 60; ++k, ++r) {
            row(log.layers, r, {number(depth), k == 0 ? "" : "Known (---)", "", any(), any(), "silty SAND",
                                kSizes[random.bounded(5)]});
            // From a sliver to many lines high.
            depth += random.bounded(3) == 0 ? 0.1 + random.bounded(10) / 20.0 : 0.5 + random.bounded(60) / 10.0;
        }
        row(log.layers, r, {number(depth), "Bottom", "", "", "", "Bottom of Boring"});
        for (int k = 0; 3.0 * k + 1 < depth; ++k) {
            const QString lab = random.bounded(2) ? any() : QStringLiteral("%1:%2").arg(random.bounded(2) ? "LL" : "w", any());
            row(log.samples, k + 1,
                {number(3 * k + 1), "SPT", QStringLiteral("S-%1").arg(k), kLengths[random.bounded(6)], any(), any(),
                 lab, any()});
        }
        expectSheetsAsIfMetFirst(depth);
        // The family makes texts smaller.
        PlanOptions options;
        options.pages = getDepthRange(log, job, depth);
        draw::MeasuringSurface surface;
        surface.setFontName(QStringLiteral("Arial"));
        plan::SheetPlanner planner(surface, job, log, options, 1, options.pages);
        std::vector<plan::Unit> carry;
        for (int page = 1; page <= options.pages || !carry.empty(); ++page)
            for (const PlacedText& t : planner.layOut(page, {context.columnLayout, context.columnLength}, carry).texts)
                smaller += std::none_of(std::begin(kAsked), std::end(kAsked), [&](double size) { return t.size == size; });
    }
    EXPECT_GT(smaller, 40);
}

int LaterSheetsTest::expectSheetsAsIfMetFirst(double depth, int* tied)
{
    PlanOptions options;
    options.pages = getDepthRange(log, job, depth);
    const SheetGeometry geometry{context.columnLayout, context.columnLength};
    draw::MeasuringSurface onePassSurface;
    onePassSurface.setFontName(QStringLiteral("Arial"));
    plan::SheetPlanner planner(onePassSurface, job, log, options, 1, options.pages);
    std::vector<plan::Unit> carry;
    int sheets = 0;
    for (int page = 1; page <= options.pages || !carry.empty(); ++page, ++sheets) {
        // The same sheet from the same start, on a planner of its own.
        std::vector<plan::Unit> freshCarry = carry;
        draw::MeasuringSurface freshSurface;
        freshSurface.setFontName(QStringLiteral("Arial"));
        freshSurface.setFontSize(onePassSurface.FontSize());
        plan::SheetPlanner fresh(freshSurface, job, log, options, 1, options.pages);
        const QStringList alone = described(fresh.layOut(page, geometry, freshCarry));
        const PagePlan sheet = planner.layOut(page, geometry, carry);
        EXPECT_EQ(described(sheet), alone) << "sheet " << page;
        EXPECT_EQ(freshSurface.FontSize(), onePassSurface.FontSize()) << "sheet " << page;
        if (tied)
            *tied += int(std::count_if(sheet.texts.begin(), sheet.texts.end(),
                                       [](const PlacedText& t) { return !t.tie.isEmpty(); }));
    }
    return sheets;
}

} // namespace
