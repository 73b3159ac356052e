// Ticking the legend boxes from the soil and sampler types of a log.
#include "EditorTestSupport.h"
#include "core/TemplateState.h"

#include "document/WindowLog.h"
#include "core/ProgramState.h"
#include "main/Startup.h"
#include "main/frmMain.h"
#include "render/PrintJobState.h"
#include "render/PrintValues.h"
#include "templates/TemplateEditor.h"
#include "templates/TemplateLoad.h"
#include "templates/TemplateXml.h"
#include "templates/TypeDetection.h"

#include <QSet>

using namespace stratik;

namespace {

// A grid of a log: a heading row, then one data row per text in column col.
std::unique_ptr<QV_Grid> logGrid(int col, const QStringList& texts)
{
    auto grid = std::make_unique<QV_Grid>();
    grid->Cols(8);
    // The extra row is the heading, so an empty list still gives a valid grid that has a heading
    // and no data rows.
    grid->Rows(int(texts.size()) + 1);
    grid->FixedRows(1);
    grid->TextMatrix(0, col, "heading");
    for (int r = 0; r < texts.size(); ++r)
        grid->TextMatrix(r + 1, col, texts[r]);
    return grid;
}

// Returns the indices of the set boxes in ascending order, so a failed comparison prints box
// numbers instead of a row of flags.
template <size_t N>
std::vector<int> ticked(const std::array<bool, N>& boxes)
{
    std::vector<int> on;
    for (size_t i = 0; i < N; ++i)
        if (boxes[i])
            on.push_back(int(i));
    return on;
}

TEST(TypeDetection, SoilTypesTickTheirSymbolBoxesOnly)
{
    // The texts vary in case, padding and repetition: "SM ", "CL" and "sm" are three layers but
    // tick two boxes. A dual type such as "CH-OH" has one box of its own, not one for each half.
    const struct {
        QStringList layers;
        std::vector<int> boxes;
    } cases[] = {
        {{"SM ", "CL", "sm"}, {3, 7}},
        {{"CH-OH"}, {29}},
        {{"GC-GM", "SC/SM", " AC", "User 1", ""}, {14, 17, 39}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layers.join(',').toStdString());
        TemplateFields f;
        // Every box starts ticked, so the expected lists also prove that old ticks are cleared;
        // the last case, a log without layers, must end with none.
        f.symbolTicked.fill(true);
        autosoiltypes(f, logGrid(4, c.layers).get());
        EXPECT_EQ(ticked(f.symbolTicked), c.boxes);
    }
}

TEST(TypeDetection, SoilTypesTickEveryLegendBoxOfTheirCaption)
{
    TemplateFields f;
    f.soilTypeCaption.fill("Unused");
    f.soilTypeCaption[3] = "GC";
    f.soilTypeCaption[9] = "GC";
    f.soilTypeCaption[4] = "SM";
    // Box 4 is ticked beforehand although the log holds no SM; it has to come out clear, while
    // both GC boxes are set.
    f.soilTypeTicked[4] = true;
    autosoiltypes2(f, logGrid(4, {" GC", "gc"}).get());
    EXPECT_EQ(ticked(f.soilTypeTicked), (std::vector<int>{3, 9}));
}

TEST(TypeDetection, ASampleTicksTheLastSamplerOfItsCode)
{
    resetPrintValues();
    // Box numbers lie one below the symbol index. "SPT" stands at 1 and 3, and the later one wins,
    // giving box 2; "Other2" at 9 gives box 8.
    currentTemplate().samplerSymbols = {"", "SPT", "Mod", "SPT", "Cal", "ST", "Gra", "Bul", "Pit", "Other2"};
    TemplateFields f;
    f.samplerTicked[5] = true;
    autosamplers(f, logGrid(2, {"SPT"}).get(), currentTemplate());
    EXPECT_EQ(ticked(f.samplerTicked), (std::vector<int>{2}));
    // The second call runs on the same fields, so box 2 must be cleared again; "Unknown" matches
    // no symbol and ticks nothing.
    autosamplers(f, logGrid(2, {"Other2 ", "Unknown"}).get(), currentTemplate());
    EXPECT_EQ(ticked(f.samplerTicked), (std::vector<int>{8}));
    resetPrintValues();
}

// A null grid differs from an empty one: it leaves the old ticks alone, where an empty log clears
// them.
TEST(TypeDetection, WithoutALogNoBoxChanges)
{
    TemplateFields f;
    f.symbolTicked[1] = f.soilTypeTicked[2] = f.samplerTicked[3] = true;
    autosoiltypes(f, nullptr);
    autosoiltypes2(f, nullptr);
    autosamplers(f, nullptr, currentTemplate());
    EXPECT_EQ(ticked(f.symbolTicked), (std::vector<int>{1}));
    EXPECT_EQ(ticked(f.soilTypeTicked), (std::vector<int>{2}));
    EXPECT_EQ(ticked(f.samplerTicked), (std::vector<int>{3}));
}

class PrintDetection : public EditorTest {};

TEST_F(PrintDetection, CodeZeroAndProtectedTemplatesLeaveTheFileUntouched)
{
    const QString file = writeTemplate();
    const QByteArray original = bytes(file);
    EXPECT_EQ(detectTemplateTypes(0, file, documentFormGrids(), currentTemplate()).outcome, DetectionOutcome::NotRun);
    EXPECT_EQ(bytes(file), original);

    const QString locked = writeTemplate({{R"(Template="false")", R"(Template="True")"}}, "Locked");
    const QByteArray lockedBytes = bytes(locked);
    // A marker value: a refused template must not have changed the print options on the way.
    printOptions().keyTitle = "Before";
    const DetectionResult result = detectTemplateTypes(3, locked, documentFormGrids(), currentTemplate());
    EXPECT_EQ(result.outcome, DetectionOutcome::Protected);
    EXPECT_TRUE(result.message.contains(locked));
    EXPECT_EQ(bytes(locked), lockedBytes);
    EXPECT_EQ(printOptions().keyTitle, "Before");

    // Both tags are renamed, so the XML stays well formed and only the element is missing.
    const QString broken = writeTemplate({{"<RemainingPages>", "<Remaining>"}, {"</RemainingPages>", "</Remaining>"}},
                                         "Broken");
    const QByteArray brokenBytes = bytes(broken);
    EXPECT_EQ(detectTemplateTypes(1, broken, documentFormGrids(), currentTemplate()).outcome, DetectionOutcome::Failed);
    EXPECT_EQ(bytes(broken), brokenBytes);
}

} // namespace
