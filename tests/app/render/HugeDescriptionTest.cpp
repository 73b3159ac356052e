// A description far longer than a sheet runs over as many sheets as it needs, each
// laid out for what it shows: the work and the placed lines grow with the text, not
// with the text times the sheets, and every character is placed once, in order.
#include "ColumnsTest.h"

#include "render/PagePlan.h"

#include <draw/MeasuringSurface.h>

#include <QRegularExpression>

namespace {

using namespace stratik;

class HugeDescriptionTest : public ColumnsTest {};

QString words(qsizetype size, const QString& between)
{
    static const char* const kWords[] = {"silty", "SAND", "with", "gravel", "brown", "moist", "dense", "fine"};
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += QLatin1String(kWords[i % 8]) + (i % 40 == 39 ? between : QStringLiteral(" "));
    return text.trimmed();
}

QString withoutSpaces(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

TEST_F(HugeDescriptionTest, EachSheetCostsWhatItShows)
{
    constexpr qsizetype kSize = 120000;
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"words", words(kSize, QStringLiteral(" "))},
        {"paragraphs", words(kSize, QStringLiteral("\r\n"))},
        {"one unbroken word", withoutSpaces(words(kSize, QStringLiteral(" ")))},
        {"long words", words(kSize, QStringLiteral(" ")).remove(QRegularExpression(QStringLiteral(" (?!brown)")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.layers = LogTable();
        row(log.layers, 1, {"0", "Known", "", "SM", "", c.text});
        row(log.layers, 2, {"10", "Bottom", "", "", "", ""});
        draw::MeasuringSurface surface;
        surface.setFontName(QStringLiteral("Arial"));
        PlanOptions options;
        const JobPlan plan =
            paginate(surface, job, log, [&](int) { return SheetGeometry{context.columnLayout, 8}; }, options);
        ASSERT_GT(plan.sheets(), 20);

        // Every character once, in order, and " (cont.)" where it ends.
        QString placed;
        qsizetype lineCharacters = 0;
        for (int page = 1; page <= plan.sheets(); ++page)
            for (const PlacedText& t : plan.page(page)->texts)
                if (t.role == TextRole::Description)
                    for (const QString& line : t.lines) {
                        placed += line;
                        lineCharacters += line.size();
                    }
        EXPECT_EQ(withoutSpaces(placed), withoutSpaces(c.text + QStringLiteral(" (cont.)")));
        // The placed lines hold the text and little more.
        EXPECT_LT(lineCharacters, c.text.size() * 11 / 10 + 1000);
        // Laid out in work that grows with the text: each character measured a few
        // times, not again for every sheet that follows.
        EXPECT_LT(surface.measuredCharacters(), 10 * c.text.size());
    }
}

} // namespace
