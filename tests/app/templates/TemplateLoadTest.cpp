// Reading a template into the editor's values and columns grid.
#include "EditorTestSupport.h"
#include "core/TemplateState.h"

#include "core/ProgramState.h"
#include "print/PrintRequest.h"
#include "render/PrintValues.h"
#include "templates/ColumnsGrid.h"

#include <functional>

using namespace stratik;

namespace {

// Checks how loading a template file fills the editor's values and its columns grid. A table pairs
// text replacements on a shared fixture template with a check; one test walks the table, resetting
// the program-wide state, writing the edited file, loading it and running the check. A second test
// reads the unedited fixture across many fields, and a third feeds in templates that must be
// refused. Loading also fills the shared printOptions() and currentTemplate(), which is why some
// checks look there and why the state is reset between cases.
struct LoadCase {
    const char* name;
    // Pairs of text to find in the fixture and the text that replaces it; an empty list loads the
    // fixture unchanged. The search texts repeat the fixture's spelling and attribute order, so
    // rewording the fixture means updating them too.
    Edits edits;
    std::function<void(const TemplateFields&, const QV_Grid&)> check;
};

// The checks use EXPECT rather than ASSERT, so one wrong value does not hide the others in the
// same case.
const LoadCase kCases[] = {
    {"a page with X-Offset alone shows zeros for the rest",
     {{R"(<Page X-Offset="0.65" Y-Offset="0.5" Range1="25" Range2="34" BottomAdjust="0">)", R"(<Page X-Offset="1.25">)"}},
     [](const TemplateFields& f, const QV_Grid&) {
         EXPECT_EQ(f.value[0], "1.25");
         // The edit swaps the whole opening tag for one with X-Offset alone, so these attributes
         // are absent rather than empty, and absent has to read as "0".
         EXPECT_EQ(f.value[1], "0");
         EXPECT_EQ(f.value[2], "0");
         EXPECT_EQ(f.value[3], "0");
         EXPECT_EQ(f.bottomAdjust, "0");
     }},
    {"a missing ShrinkUSCS is ticked",
     {{"<ShrinkUSCS>false</ShrinkUSCS>\n", ""}},
     [](const TemplateFields& f, const QV_Grid&) { EXPECT_TRUE(f.shrinkUSCS); }},
    {"ShrinkUSCS True with a capital is not ticked",
     {{"<ShrinkUSCS>false</ShrinkUSCS>", "<ShrinkUSCS>True</ShrinkUSCS>"}},
     [](const TemplateFields& f, const QV_Grid&) {
         // Only a missing element falls back to ticked, as the case above shows. One that is
         // present with the text "True" reads as false, and the neighbouring setting
         // shrinkConsistency is not drawn along.
         EXPECT_FALSE(f.shrinkUSCS);
         EXPECT_TRUE(f.shrinkConsistency);
     }},
    {"blank hatch density and spacing take their defaults",
     {{"<HatchDensity>1</HatchDensity>", "<HatchDensity></HatchDensity>"},
      {"<LogVerticalSpacing>0.01</LogVerticalSpacing>", "<LogVerticalSpacing> </LogVerticalSpacing>"}},
     [](const TemplateFields& f, const QV_Grid&) {
         // One element is empty and the other holds a single space; both count as blank.
         EXPECT_EQ(f.hatchDensity, "1");
         EXPECT_EQ(f.logSpacing, "0.01");
     }},
    {"lab id 5 fills box 26 trimmed and shows it",
     {{R"(id="1" ID="1" ScreenLabel="WC %")", R"(id="5" ID="5" ScreenLabel="  Dens  ")"}},
     [](const TemplateFields& f, const QV_Grid& grid) {
         // The box number is not the lab id plus a constant: id 1 fills box 8, while id 5 fills
         // box 26. The grid's fifth row still names the lab by its id.
         EXPECT_EQ(f.value[26], "Dens");
         EXPECT_TRUE(f.valueVisible[26]);
         EXPECT_FALSE(f.valueVisible[8]);
         EXPECT_EQ(cell(grid, 5, kColMapsTo), "Lab #5");
     }},
    {"a lab id without a box fills none",
     {{R"(id="1" ID="1" ScreenLabel="WC %")", R"(id="3.5" ID="3.5" ScreenLabel="Odd")"}},
     [](const TemplateFields& f, const QV_Grid&) {
         // Box 10 belongs to lab id 3, so this catches an id of 3.5 being cut down to 3.
         EXPECT_EQ(f.value[10], "");
         EXPECT_FALSE(f.valueVisible[10]);
     }},
    {"columns with Index 3 and 9 grow the grid to 10 rows",
     {{R"(<Column Index="4")", R"(<Column Index="9")"}},
     [](const TemplateFields&, const QV_Grid& grid) {
         // Row 0 holds the headings and a column sits in the row of its Index, so the highest
         // Index, 9, needs 10 rows. Rows 7 and 8 have no column and must exist but stay empty.
         EXPECT_EQ(grid.Rows(), 10);
         EXPECT_EQ(cell(grid, 9, kColMapsTo), "Mat'l Descr.");
         EXPECT_EQ(cell(grid, 3, kColMapsTo), "Sample Type");
         for (int r = 7; r <= 8; ++r)
             for (int c = 1; c <= 7; ++c)
                 EXPECT_EQ(cell(grid, r, c), "") << r << "," << c;
     }},
    {"a type in the wrong letter case maps to nothing, not to the column before",
     {{R"(Type="depth")", R"(Type="Depth")"}},
     [](const TemplateFields&, const QV_Grid& grid) {
         EXPECT_EQ(cell(grid, 1, kColMapsTo), "Elevation");
         // Row 2 must not repeat the "Elevation" found for row 1. The label is still read, so an
         // unknown type blanks just the mapping.
         EXPECT_EQ(cell(grid, 2, kColMapsTo), "");
         EXPECT_EQ(cell(grid, 2, kColLabel), "Depth, [L1]");
     }},
    {"a column whose Index is below 1 is not put into the grid",
     {{R"(<Column Index="6")", R"(<Column Index="0")"}},
     [](const TemplateFields&, const QV_Grid& grid) {
         // An Index of 0 would land on the heading row. The headings must survive, and with
         // columns 1 to 5 left the grid has 6 rows.
         EXPECT_EQ(cell(grid, 0, kColMapsTo), "Maps to:" + QString(10, ' '));
         EXPECT_EQ(cell(grid, 0, kColWidth), "Width (in)");
         EXPECT_EQ(grid.Rows(), 6);
     }},
    {"the second key title wins",
     {{R"(<Text LabelType="KeyTitle")",
       R"(<Text LabelType="KeyTitle" Label="First" Number="F-1"></Text><Text LabelType="KeyTitle" Label="Second" Number="B-2" X="1"></Text><Text LabelType="Other")"}},
     [](const TemplateFields& f, const QV_Grid&) {
         // The edit puts two key titles ahead of the fixture's own and turns that one into
         // LabelType "Other", so exactly two compete. The winner must also reach the shared print
         // options.
         EXPECT_EQ(f.keyTitle, "Second");
         EXPECT_EQ(f.keyFigure, "B-2");
         EXPECT_EQ(printOptions().keyTitle, "Second");
     }},
    {"an empty key title reads as the default title",
     {{R"(Label="Key to Log of Boring")", R"(Label="")"}},
     [](const TemplateFields& f, const QV_Grid&) {
         EXPECT_EQ(f.keyTitle, "Key to Log of Boring");
         EXPECT_EQ(f.keyFigure, "A-1");
     }},
    {"a user material names its symbol box, soil class and material box",
     {},
     [](const TemplateFields& f, const QV_Grid&) {
         // One material shows up at three offsets: material box 1 is soil class 22 and symbol box
         // 23. Box 22 stays unticked, which catches a shift by one.
         EXPECT_EQ(f.symbolCaption[23], "Fill");
         EXPECT_TRUE(f.symbolTicked[23]);
         EXPECT_FALSE(f.symbolTicked[22]);
         EXPECT_EQ(currentTemplate().soilClasses[22], "Fill");
         EXPECT_EQ(f.material[1], "Fill");
         EXPECT_EQ(f.materialDescription[1], "Fill material");
         EXPECT_EQ(currentTemplate().userMaterialDescriptions[1], "Fill material");
         EXPECT_TRUE(f.symbolTicked[3]);   // SM
         EXPECT_TRUE(f.symbolTicked[7]);   // CL
         EXPECT_FALSE(f.symbolTicked[19]); // GC, unused
     }},
    {"a sampler code met before ticks the earlier box",
     {{R"(Symbol="Cal" Name="California")", R"(Symbol="SPT" Name="SPT")"},
      {R"(Symbol="Mod" Name="Modified California")", R"(Symbol="Mod" Name="Mod")"},
      {R"(Description="California sampler" SymbolType="Unused")", R"(Description="California sampler" SymbolType="Sampler")"},
      {R"(Description="Standard penetration test" SymbolType="Sampler")", R"(Description="Standard penetration test" SymbolType="Unused")"}},
     [](const TemplateFields& f, const QV_Grid&) {
         // After the edits the first and third items both have the symbol SPT, but only the third
         // is marked as a sampler. Its caption goes to box 2, and its entry in samplerSymbols is
         // one further on, at 3.
         EXPECT_EQ(currentTemplate().samplerSymbols[3], "SPT");
         EXPECT_EQ(f.samplerCaption[2], "SPT");
         // The tick is placed by code, not by position: the third item's mark lands on box 0, the
         // first with that code, and box 2 stays clear.
         EXPECT_TRUE(f.samplerTicked[0]);
         EXPECT_FALSE(f.samplerTicked[2]);
         EXPECT_EQ(f.otherSampler[0], "Other sampler");
     }},
    {"widths 1.0, 2.5 and 3.0 leave 0.05",
     {{R"(Width="0.3" XCoord="0")", R"(Width="1.0" XCoord="0")"},
      {R"(Width="2.7" XCoord="0")", R"(Width="2.5" XCoord="0")"},
      {R"(Enabled="No" Width="0.45")", R"(Enabled="Yes" Width="3.0")"},
      {R"(<Column Index="6" Enabled="Yes")", R"(<Column Index="6" Enabled="No")"},
      {R"(<Column Index="1" Enabled="Yes" Width="0")", R"(<Column Index="1" Enabled="Yes" Width="4")"}},
     [](const TemplateFields& f, const QV_Grid&) { EXPECT_EQ(f.widthRemaining, "Total width remaining (in): 0.05"); }},
    {"no units element gives ft and in",
     {{R"(<Units unitLengthBig="ft" unitLengthSmall="in"></Units>)", ""}},
     [](const TemplateFields& f, const QV_Grid&) {
         // With the Units element removed, the two unit boxes must show these defaults instead of
         // staying blank.
         EXPECT_EQ(f.value[23], "ft");
         EXPECT_EQ(f.value[24], "in");
     }},
    {"printonlog 0 unticks groundwater",
     {{R"(printonlog="1")", R"(printonlog="0")"}},
     [](const TemplateFields& f, const QV_Grid&) { EXPECT_FALSE(f.printGroundwater); }},
    {"printonlog false leaves groundwater ticked",
     {{R"(printonlog="1")", R"(printonlog="false")"}},
     [](const TemplateFields& f, const QV_Grid&) { EXPECT_TRUE(f.printGroundwater); }},
};

class TemplateLoad : public EditorTest {};

TEST_F(TemplateLoad, EdgeCasesOfTheTemplateReadAsTheEditorShowsThem)
{
    for (const LoadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Loading writes into program-wide state, so without these resets a value left by one case
        // could satisfy the check of the next.
        resetProgramState();
        resetPrintValues();
        const QString file = writeTemplate(c.edits);
        // A failed load ends the whole test here, so the remaining cases do not run; the trace
        // above names the case that stopped it.
        ASSERT_TRUE(load(file));
        c.check(fields_, *grid_);
    }
}

TEST_F(TemplateLoad, TheWholeFixtureFillsEveryField)
{
    ASSERT_TRUE(load(writeTemplate()));
    const TemplateFields& f = fields_;
    EXPECT_EQ((QStringList{f.value[0], f.value[1], f.value[2], f.value[3], f.bottomAdjust}),
              (QStringList{"0.65", "0.5", "25", "34", "0"}));
    EXPECT_EQ((QStringList{f.value[4], f.value[5], f.value[6], f.value[7]}), (QStringList{"", "6", "9.75", "1"}));
    EXPECT_EQ((QStringList{f.value[16], f.value[17], f.value[18], f.value[19], f.figureText}),
              (QStringList{"7.2", "9.75", "right", "10", "Figure"}));
    EXPECT_EQ(f.value[8], "WC %");
    EXPECT_EQ(f.value[22], "1");
    EXPECT_EQ(f.labAbbr[1], "LL");
    EXPECT_EQ(f.labDescription[0], "Water content");
    EXPECT_EQ(f.generalNote[1], "Second note.");
    EXPECT_EQ(f.generalNote[2], "");
    // Six columns plus the heading row.
    EXPECT_EQ(grid_->Rows(), 7);
    EXPECT_EQ(cell(*grid_, 5, kColEnabled), "No");
    EXPECT_EQ(cell(*grid_, 4, kColRotation), "0");
    EXPECT_EQ(cell(*grid_, 1, kColTicks), "left");
    EXPECT_EQ(cell(*grid_, 4, kColWidth), "2.7");
    // Counts the enabled columns from the third on: 6.55 - 0.3 - 2.7 - 1 = 2.55. Column 5 is
    // disabled, so its 0.45 takes no room.
    EXPECT_EQ(f.widthRemaining, "Total width remaining (in): 2.55");
    EXPECT_EQ(f.samplerCaption[1], "Modified California");
    EXPECT_EQ(currentTemplate().samplerSymbols[8], "Other Sampler Type");
    EXPECT_TRUE(f.samplerTicked[4]);
    EXPECT_EQ(f.soilTypeCaption[1], "SM");
    EXPECT_TRUE(f.soilTypeTicked[4]);  // the user material "User2" is soil
    EXPECT_EQ(f.soilTypeCaption[47], "Granite");
    EXPECT_TRUE(f.soilTypeVisible[0]);
    EXPECT_EQ(f.soilTypeCaption[0], "Unused");
}

TEST_F(TemplateLoad, ATemplateThatCannotBeEditedIsReportedAndChangesNothing)
{
    const struct {
        Edits edits;
        // The end of the expected error; the start has to contain the file's path, which changes
        // with where the test writes it.
        const char* message;
    } cases[] = {
        {{{R"(<Footer XCoord="0.05" YCoord="9.55" Rotation="0" FontSize="6"></Footer>)", ""}},
         "lacks the element Global/Footer."},
        {{{"<Key>", "<Yek>"}, {"</Key>", "</Yek>"}}, "lacks the element Key."},
        // A column the editor could never save back.
        {{{"<Column Index=\"6\"", "<Column Index=\"21\""}}, "has a log column at place 21; the editor holds at most 20."},
    };
    for (const auto& c : cases) {
        // A marker value: a successful load overwrites keyTitle, so finding "Before" afterwards
        // shows that the refused load stopped before touching the shared options.
        printOptions().keyTitle = "Before";
        const QString file = writeTemplate(c.edits);
        QString error;
        EXPECT_FALSE(load(file, &error));
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.endsWith(c.message)) << error.toStdString();
        EXPECT_EQ(printOptions().keyTitle, "Before");
        // No tree may be kept either, or a later save could work on a template that was refused.
        EXPECT_TRUE(tree_.isNull());
    }
    QString error;
    // A file that does not exist takes the same route: false is returned and the error names the
    // quoted path with the reason.
    EXPECT_FALSE(load(home_.file("templates/Missing.tpl"), &error));
    EXPECT_TRUE(error.endsWith("Missing.tpl\" cannot be read: the file does not exist.")) << error.toStdString();
}

} // namespace
