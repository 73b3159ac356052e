// The print path's detection on the log of a real document window: the saved
// legends mark exactly the types the log uses.
#include "EditorTestSupport.h"
#include "core/TemplateState.h"
#include "MainWindowFixture.h"

#include "document/WindowLog.h"
#include "main/Startup.h"
#include "templates/TemplateCatalog.h"
#include "render/PrintValues.h"
#include "templates/ColumnsGrid.h"
#include "templates/TemplateEditor.h"
#include "templates/TemplateXml.h"

#include <QSet>

using namespace stratik;

namespace {

// Compares two sets of trimmed names: what the window's grids hold and what the saved template
// marks. Sets drop repeats and order, so a type used in ten layers counts once.
class DetectionOnALog : public MainWindowTest {
protected:
    // The types in one column of the window's grid, trimmed, without blanks.
    static QSet<QString> used(const QV_Grid* grid, int col)
    {
        QSet<QString> set;
        // Starting at FixedRows keeps the heading rows out of the set.
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            if (!cell(*grid, r, col).trimmed().isEmpty())
                set << cell(*grid, r, col).trimmed();
        return set;
    }
    // The symbols (sampler legend: names) of the items of the legend marked as type.
    static QSet<QString> marked(const QString& file, const QString& title, const QString& type)
    {
        XmlNode root = XmlNode::create();
        EXPECT_TRUE(root.loadFile(file));
        QSet<QString> set;
        // Both the legend's title and the item's SymbolType must match, so an item of another type
        // in the same legend is left out.
        for (const XmlNode& legend : childrenWithTag(root.childWithTag("Key"), "SymbolLegend"))
            if (legend.attr("Title") == title)
                for (const XmlNode& item : childrenWithTag(legend, "Item"))
                    if (item.attr("SymbolType") == type)
                        set << (title == kSamplerLegendTitle ? item.attr("Name") : item.attr("Symbol")).trimmed();
        return set;
    }
};

TEST_F(DetectionOnALog, SoilAndSamplerCodesMarkExactlyTheTypesOfTheLog)
{
    open(sample_);
    QByteArray text = home_.read("templates/Standard Boring Log.tpl");
    text.replace("Template=\"true\"", "Template=\"false\"");
    const QString file = home_.write("templates/Mine.tpl", text);
    // Detection and the checks below work on currentTemplate(), so its legends must come from this
    // copy first.
    applyLegends(file);
    const QSet<QString> soils = used(doc()->QV_Grid1(), 4), samples = used(doc()->QV_Grid2(), 2);
    // Empty sets would let the comparisons below pass without proving anything.
    ASSERT_FALSE(soils.isEmpty());
    ASSERT_FALSE(samples.isEmpty());

    // Kind 1 marks soils only, so the sampler marks are kept here to show that they stay as they
    // were.
    const QSet<QString> samplersBefore = marked(file, kSamplerLegendTitle, "Sampler");
    ASSERT_EQ(detectTemplateTypes(1, file, documentFormGrids(), currentTemplate()).outcome, DetectionOutcome::Saved);
    QSet<QString> legendSoils;
    for (const QString& symbol : currentTemplate().legendSymbols)
        legendSoils << symbol.trimmed();
    // A log may use a type the legend has no symbol for. With soils {A, X} and legend symbols {A,
    // B}, only A is expected.
    EXPECT_EQ(marked(file, kMaterialLegendTitle, "Soil"), soils & legendSoils);
    EXPECT_EQ(marked(file, kSamplerLegendTitle, "Sampler"), samplersBefore);

    ASSERT_EQ(detectTemplateTypes(2, file, documentFormGrids(), currentTemplate()).outcome, DetectionOutcome::Saved);
    QSet<QString> codes;
    // The codes are read from index 1 to 9, not from 0.
    for (size_t i = 1; i <= 9; ++i)
        codes << currentTemplate().samplerSymbols[i];
    EXPECT_EQ(marked(file, kSamplerLegendTitle, "Sampler"), samples & codes);
    EXPECT_FALSE((samples & codes).isEmpty());
}

} // namespace
