// Writing the editor's values back into the template, checked in the written file.
#include "EditorTestSupport.h"
#include "core/TemplateState.h"

#include "core/ProgramState.h"
#include "main/Startup.h"
#include "render/PrintValues.h"
#include "templates/ColumnsGrid.h"
#include "templates/TemplateSave.h"
#include "templates/TemplateTables.h"
#include "templates/TemplateXml.h"

#include <functional>

using namespace stratik;

namespace {

// Checks that saving carries the editor's fields and grid back into the template file. The usual
// path is to write a fixture template, load it, change fields_ or the grid, save, then parse the
// file again and look at its XML; the load must come first, because the save works on the loaded
// template. The helpers find columns, key boxes and legends in the parsed result. Other tests
// follow the shared legend lists in currentTemplate(), or make a save fail and compare the file
// byte for byte.
class TemplateSave : public EditorTest {
protected:
    // The template with columns 7 to count added (enabled, 0.1 in wide, remarks).
    QString manyColumns(int count)
    {
        // The fixture already has columns 1 to 6, so numbering starts at 7 and the new elements go
        // in just before the closing Print tag. Index order and file order therefore agree, and a
        // count of 6 or less adds nothing.
        QByteArray extra;
        for (int i = 7; i <= count; ++i)
            extra += QStringLiteral("<Column Index=\"%1\" Enabled=\"Yes\" Width=\"0.1\" XCoord=\"0\" Type=\"remarks\" "
                                    "Lab=\"No\" id=\" \" ScreenLabel=\" \" Caption=\"C%1\" TickMarks=\"none\" "
                                    "Rotation=\"0\" RotationAngle=\"0\" Description=\"D%1\"></Column>\n")
                         .arg(i)
                         .toUtf8();
        return writeTemplate({{"</Print>", extra + "</Print>"}});
    }
    // Here k is the zero-based place among the Column elements, not the Index attribute: k = 2 is
    // the third element, whatever Index it has.
    XmlNode column(const XmlNode& root, int k) const
    {
        return root.childWithTag("Print").nthChildWithTag("Column", k);
    }
    // Text boxes are told apart by their Title alone; the first match is returned, or an empty
    // node when no title fits.
    XmlNode keyBox(const XmlNode& root, const QString& title) const
    {
        for (const XmlNode& box : childrenWithTag(root.childWithTag("Key"), "TextBox"))
            if (box.attr("Title") == title)
                return box;
        return {};
    }
    // Works like keyBox, but on the symbol legends, since the Key holds several of them.
    XmlNode legend(const XmlNode& root, const QString& title) const
    {
        for (const XmlNode& l : childrenWithTag(root.childWithTag("Key"), "SymbolLegend"))
            if (l.attr("Title") == title)
                return l;
        return {};
    }
    // Adds one entry per Item in file order, so the size of the list is also the number of items
    // and a position in it is the item's position.
    QStringList itemValues(const XmlNode& parent, const char* name) const
    {
        QStringList values;
        for (const XmlNode& item : childrenWithTag(parent, "Item"))
            values << item.attr(name);
        return values;
    }
};

TEST_F(TemplateSave, BlankHatchDensityAndSpacingAreWrittenWithTheirDefaults)
{
    const QString file = writeTemplate();
    ASSERT_TRUE(load(file));
    // A lone space and an empty string both count as blank when saving, as they do when loading.
    fields_.hatchDensity = " ";
    fields_.logSpacing = "";
    ASSERT_TRUE(save(file));
    const XmlNode global = root(file).childWithTag("Global");
    EXPECT_EQ(global.childWithTag("HatchDensity").content(), "1");
    EXPECT_EQ(global.childWithTag("LogVerticalSpacing").content(), "0.01");
    EXPECT_EQ(root(file).attr("Version"), "2.9");
}

TEST_F(TemplateSave, EnabledColumnsStandSideBySideFromTheSecondEdge)
{
    const QString file = writeTemplate();
    ASSERT_TRUE(load(file));
    // Row 3 starts at 0.65, and each enabled column starts where the one before ends: 0.65 + 1.0 =
    // 1.65, + 1.5 = 3.15, + 2.0 = 5.15. Row 6 keeps its width of 1 and ends at 6.15.
    grid_->TextMatrix(3, kColWidth, "1.0");
    grid_->TextMatrix(4, kColWidth, "1.5");
    // The fixture has column 5 disabled; without enabling it, its width would not push column 6 to
    // the right.
    grid_->TextMatrix(5, kColEnabled, "Yes");
    grid_->TextMatrix(5, kColWidth, "2.0");
    ASSERT_TRUE(save(file));
    const XmlNode saved = root(file);
    QStringList x;
    for (int k = 0; k < 6; ++k)
        x << column(saved, k).attr("XCoord");
    EXPECT_EQ(x, (QStringList{"0.35", "0.65", "0.65", "1.65", "3.15", "5.15"}));
    EXPECT_EQ(column(saved, 4).attr("Enabled"), "Yes");
    // The width is written as it was typed, "1.0", and not shortened to "1".
    EXPECT_EQ(column(saved, 2).attr("Width"), "1.0");
    // The key's lines follow the columns; the one after the last column closes it.
    QStringList lines;
    // Eight lines are expected for six columns: one at the left border, one at the start of each
    // column and one closing the last.
    for (const XmlNode& line : childrenWithTag(saved.childWithTag("FirstPage"), "Line"))
        lines << line.attr("X1") + "/" + line.attr("Enabled");
    EXPECT_EQ(lines, (QStringList{"0/Yes", "0.35/Yes", "0.65/Yes", "0.65/Yes", "1.65/Yes", "3.15/Yes", "5.15/Yes",
                                  "6.15/Yes"}));
}

TEST_F(TemplateSave, TheLineAfterTheLastColumnStopsAtThePrintableEdge)
{
    // The last column (row 6) starts at 0.65 + 0.3 + 2.7 = 3.65; the edge is 0.65 + 6.55.
    const struct {
        const char* width;
        // The line is drawn only while it falls short of the edge: 3.65 + 3.54 = 7.19 is drawn,
        // 3.65 + 3.55 = 7.2 meets the edge and is not, and 3.65 + 3.6 = 7.25 is pulled back to
        // 7.2.
        const char* enabled;
        const char* x;
    } cases[] = {{"3.54", "Yes", "7.19"}, {"3.55", "No", "7.2"}, {"3.6", "No", "7.2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QString file = writeTemplate();
        ASSERT_TRUE(load(file));
        grid_->TextMatrix(6, kColWidth, c.width);
        ASSERT_TRUE(save(file));
        // The place is zero-based, so 7 is the eighth line, after the left border and the six
        // column lines.
        const XmlNode closing = root(file).childWithTag("Key").nthChildWithTag("Line", 7);
        EXPECT_EQ(closing.attr("Enabled"), c.enabled);
        EXPECT_EQ(closing.attr("X1"), c.x);
    }
}

TEST_F(TemplateSave, ColumnDescriptionsFollowTheEnabledColumns)
{
    // The second number is half the enabled count rounded up: 15 gives 8, 7 gives 4 and 17 gives
    // 9.
    for (const auto& [enabled, perColumn] : {std::pair{15, "8"}, std::pair{7, "4"}, std::pair{17, "9"}}) {
        SCOPED_TRACE(enabled);
        // Eighteen rows are the least that will do: the largest case enables 17 columns and row 1
        // stays off.
        const QString file = manyColumns(18);
        ASSERT_TRUE(load(file));
        // Row 1 disabled drops out of the list and the numbers close up.
        for (int r = 1; r <= 18; ++r)
            grid_->TextMatrix(r, kColEnabled, r >= 2 && r <= enabled + 1 ? "Yes" : "No");
        ASSERT_TRUE(save(file));
        const XmlNode box = keyBox(root(file), kColumnDescriptionsTitle);
        EXPECT_EQ(box.attr("ItemsPerCol"), perColumn);
        const QStringList numbers = itemValues(box, "BoxedText");
        // This must stop the test on failure, because first() and last() below need a list that is
        // not empty.
        ASSERT_EQ(numbers.size(), enabled);
        // Numbers count the listed columns and not the grid rows, so row 2, the depth column,
        // becomes number 1.
        EXPECT_EQ(numbers.first(), "1");
        EXPECT_EQ(numbers.last(), QString::number(enabled));
        EXPECT_EQ(itemValues(box, "Label").first(), "Depth, [L1]");
        EXPECT_EQ(itemValues(box, "BoxSizeText").first(), "10");
    }
}

TEST_F(TemplateSave, TheMaterialLegendIsRebuiltWithItsSizeByTheTickedCount)
{
    // More ticked entries make smaller boxes and type. Going from 9 to 10 shrinks only the box,
    // from 0.3 to 0.25; by 13 the font has dropped as well.
    for (const auto& [ticked, box, font] : {std::tuple{9, "0.3", "8"}, std::tuple{10, "0.25", "8"},
                                            std::tuple{13, "0.175", "7"}, std::tuple{31, "0.1", "5"}}) {
        SCOPED_TRACE(ticked);
        const QString file = writeTemplate();
        ASSERT_TRUE(load(file));
        // Clears the ticks that came from the fixture, so the count is exactly the number set
        // below. Ticking starts at box 1 and leaves entry 0 alone.
        fields_.soilTypeTicked.fill(false);
        for (int i = 0; i < ticked; ++i)
            fields_.soilTypeTicked[size_t(i + 1)] = true;
        fields_.material[0] = "Peat";
        ASSERT_TRUE(save(file));
        const XmlNode l = legend(root(file), kMaterialLegendTitle);
        EXPECT_EQ(l.attr("BoxHeight"), box);
        EXPECT_EQ(l.attr("BoxWidth"), box);
        EXPECT_EQ(l.attr("ItemFontSize"), font);
        QStringList ids;
        // The rebuilt legend has 49 items, numbered from 0, and the number is written under both
        // spellings of the attribute, id and ID.
        for (int j = 0; j <= 48; ++j)
            ids << QString::number(j);
        EXPECT_EQ(itemValues(l, "id"), ids);
        EXPECT_EQ(itemValues(l, "ID"), ids);
        EXPECT_EQ(itemValues(l, "SymbolType").count("Soil"), ticked);
        // An entry without a symbol is still written, as "Unused" with a one-space description, so
        // that later items keep their numbers. This holds in the larger cases too, where box 10 is
        // ticked.
        EXPECT_EQ(itemValues(l, "Symbol")[10], "Unused");  // an empty legend entry
        EXPECT_EQ(itemValues(l, "Description")[10], " ");
        // Material boxes 0, 1 and 2 belong to legend items 3, 4 and 5, so "Peat" in box 0 appears
        // at item 3. The other 43 items after them have no user type.
        EXPECT_EQ(itemValues(l, "UserType"),
                  (QStringList{"", "", "", "Peat", "Fill", "User 3"} + QStringList(43, "")));
        // Saving also updates the template in memory: material box 0 is soil class 21.
        EXPECT_EQ(currentTemplate().soilClasses[21], "Peat");
    }
}

// The legend's symbols, descriptions and soil flags are parallel lists: a save
// that grows them grows all three, whatever legend was in force.
TEST_F(TemplateSave, TheLegendListsStayInStep)
{
    struct Case {
        const char* legend;
        // Puts the legend lists into the state under test. It runs between load and save, because
        // loading would fill the lists itself.
        std::function<void()> make;
    };
    const Case cases[] = {
        {"as a start leaves it", [] {
             // The hardest start: symbols are present while the other two lists are empty, so
             // growing each by the same amount would leave them uneven.
             currentTemplate().legendSymbols = defaultLegendSymbols();
             currentTemplate().legendDescriptions.clear();
             currentTemplate().legendIsSoil.clear();
         }},
        {"of an older template", [] { resetPrintValues(); }},
        {"as loaded", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        const QString file = writeTemplate();
        ASSERT_TRUE(load(file));
        c.make();
        ASSERT_TRUE(save(file));
        // Checking each list against the number of boxes, and not just against the others, also
        // catches three lists that are equally short.
        EXPECT_EQ(currentTemplate().legendSymbols.size(), kSoilTypeBoxes);
        EXPECT_EQ(currentTemplate().legendDescriptions.size(), kSoilTypeBoxes);
        EXPECT_EQ(currentTemplate().legendIsSoil.size(), kSoilTypeBoxes);
    }
}

TEST_F(TemplateSave, AnEightItemSamplerLegendGainsTheNinthOnce)
{
    const QString file = writeTemplate();
    // The second round loads the file the first one saved. It then already has nine items, and a
    // save that added one without looking would make ten.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(load(file));
        // Box 8 is the ninth, which the fixture's eight items do not cover; ticking it shows that
        // the added item also gets its mark.
        fields_.samplerTicked[8] = true;
        ASSERT_TRUE(save(file));
        const XmlNode l = legend(root(file), kSamplerLegendTitle);
        EXPECT_EQ(itemValues(l, "Symbol"),
                  (QStringList{"SPT", "Mod", "Cal", "ST", "Gra", "Bul", "Pit", "Other", "Other2"}));
        EXPECT_EQ(itemValues(l, "Name").last(), "Other2");
        EXPECT_EQ(itemValues(l, "Description").last(), "Other sampler type");
        // The added ninth item is marked as a sampler from its tick, while the eight existing ones
        // keep their marks.
        EXPECT_EQ(itemValues(l, "SymbolType"), (QStringList{"Sampler", "Sampler", "Unused", "Unused", "Sampler",
                                                           "Unused", "Unused", "Unused", "Sampler"}));
    }
}

TEST_F(TemplateSave, NotesAndAbbreviationsAreRebuiltFromTheirBoxes)
{
    const QString file = writeTemplate();
    ASSERT_TRUE(load(file));
    // The second note is blank and the others are full, one of them padded with spaces, to test
    // dropping and trimming together.
    fields_.generalNote = {" One ", " ", "Three", "Four"};
    // Blanking the abbreviation alone removes the whole item, even though its description box
    // still holds text.
    fields_.labAbbr[1] = " ";
    fields_.labAbbr[4] = " PI ";
    fields_.labDescription[4] = " Plasticity index ";
    ASSERT_TRUE(save(file));
    const XmlNode saved = root(file);
    const XmlNode notes = keyBox(saved, kGeneralNotesTitle);
    // A note's number is that of its box, so a blank second box leaves a gap: 1, 3, 4. The column
    // descriptions differ here, as their numbers close up.
    EXPECT_EQ(itemValues(notes, "BoxedText"), (QStringList{"1.", "3.", "4."}));
    EXPECT_EQ(itemValues(notes, "Description"), (QStringList{"One", "Three", "Four"}));
    EXPECT_EQ(itemValues(notes, "Label"), (QStringList{"", "", ""}));
    const XmlNode abbreviations = keyBox(saved, kAbbreviationsTitle);
    EXPECT_EQ(itemValues(abbreviations, "Label"), (QStringList{"WC", "PI"}));
    EXPECT_EQ(itemValues(abbreviations, "Description"), (QStringList{"Water content", "Plasticity index"}));
}

TEST_F(TemplateSave, ItemsBeyondTheBoxesAreKeptAfterTheRebuiltOnes)
{
    QByteArray notes, abbreviations;
    for (int i = 1; i <= 6; ++i)
        notes += QStringLiteral("<Item Label=\"\" Description=\"N%1\" BoxedText=\"%1.\" BoxSizeText=\"\"></Item>")
                     .arg(i)
                     .toUtf8();
    for (int i = 1; i <= 12; ++i)
        abbreviations +=
            QStringLiteral("<Item Label=\"A%1\" Description=\"D%1\" BoxedText=\"\" BoxSizeText=\"\"></Item>").arg(i).toUtf8();
    // The first fixture item is replaced by the whole generated run and the second is removed, so
    // the file holds exactly six notes and twelve abbreviations.
    const QString file = writeTemplate(
        {{R"(<Item Label="" Description="First note." BoxedText="1." BoxSizeText=""></Item>)", notes},
         {R"(<Item Label="" Description="Second note." BoxedText="2." BoxSizeText=""></Item>)", ""},
         {R"(<Item Label="WC" Description="Water content" BoxedText="" BoxSizeText=""></Item>)", abbreviations},
         {R"(<Item Label="LL" Description="Liquid limit" BoxedText="" BoxSizeText=""></Item>)", ""}});
    ASSERT_TRUE(load(file));
    fields_.generalNote[0] = "First";
    fields_.labAbbr[0] = "X";
    ASSERT_TRUE(save(file));
    const XmlNode saved = root(file);
    // Only the first box was edited. The next notes come back from their boxes, and those past the
    // last box must be carried over from the file, in order and without being doubled.
    EXPECT_EQ(itemValues(keyBox(saved, kGeneralNotesTitle), "Description"),
              (QStringList{"First", "N2", "N3", "N4", "N5", "N6"}));
    EXPECT_EQ(itemValues(keyBox(saved, kGeneralNotesTitle), "BoxedText"),
              (QStringList{"1.", "2.", "3.", "4.", "5.", "6."}));
    EXPECT_EQ(itemValues(keyBox(saved, kAbbreviationsTitle), "Label"),
              (QStringList{"X", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "A12"}));
}

TEST_F(TemplateSave, ColumnAttributesFollowTheirRow)
{
    // Index 0 takes the sixth column out of the grid, leaving rows 1 to 5, while its element stays
    // in the file.
    const QString file = writeTemplate({{R"(<Column Index="6")", R"(<Column Index="0")"}});
    ASSERT_TRUE(load(file));
    grid_->TextMatrix(3, kColRotation, "0");
    grid_->TextMatrix(3, kColDescription, "");
    grid_->TextMatrix(3, kColLabel, "  ");
    grid_->TextMatrix(3, kColMapsTo, "Lab #3");
    // Box 10 holds the screen label of lab id 3, so mapping row 3 to "Lab #3" has to pick up this
    // text.
    fields_.value[10] = "LL";
    grid_->TextMatrix(5, kColMapsTo, "Something");
    grid_->TextMatrix(4, kColMapsTo, "Remarks");
    ASSERT_TRUE(save(file));
    const XmlNode saved = root(file);
    const XmlNode third = column(saved, 2);
    EXPECT_EQ(third.attr("Rotation"), "0");
    // One grid cell feeds two attributes, Rotation and RotationAngle, which must not drift apart.
    EXPECT_EQ(third.attr("RotationAngle"), "0");
    // Blank cells are not treated alike: an empty description is written as one space, while a
    // label of spaces is written as an empty caption.
    EXPECT_EQ(third.attr("Description"), " ");
    EXPECT_EQ(third.attr("Caption"), "");
    EXPECT_EQ(third.attr("Type"), "lab");
    EXPECT_EQ(third.attr("id"), "3");
    EXPECT_EQ(third.attr("ID"), "3");
    EXPECT_EQ(third.attr("Lab"), "Yes");
    EXPECT_EQ(third.attr("ScreenLabel"), "LL");
    // Leaving the description column: title font back to the ordinary one.
    const XmlNode fourth = column(saved, 3);
    EXPECT_EQ(fourth.attr("Type"), "remarks");
    EXPECT_EQ(fourth.attr("TitleFontSize"), "7");
    EXPECT_EQ(fourth.attr("TitleFontBold"), "False");
    // A name outside the list keeps what the column was.
    const XmlNode fifth = column(saved, 4);
    EXPECT_EQ(fifth.attr("Type"), "lab");
    EXPECT_EQ(fifth.attr("id"), "1");
    EXPECT_EQ(fifth.attr("ScreenLabel"), "WC %");
    // Index 0 addresses no row: the column keeps its values.
    const XmlNode sixth = column(saved, 5);
    EXPECT_EQ(sixth.attr("Enabled"), "Yes");
    EXPECT_EQ(sixth.attr("Width"), "1");
    EXPECT_EQ(sixth.attr("XCoord"), "0");
    EXPECT_EQ(sixth.attr("Caption"), "REMARKS");
}

// An attribute given twice is no XML: which of the two the print would use is
// unknown, so the editor refuses the file, naming it and the attribute, and
// writes nothing back.
TEST_F(TemplateSave, ATemplateGivingAnAttributeTwiceIsNotEdited)
{
    const QString file = writeTemplate({{R"(Range2="34" BottomAdjust="0")", R"(BottomAdjust="" Range2="34" BottomAdjust="2")"}});
    const QByteArray before = bytes(file);
    QString error;
    EXPECT_FALSE(load(file, &error));
    EXPECT_TRUE(error.contains(file) && error.contains("BottomAdjust")) << error.toStdString();
    EXPECT_EQ(bytes(file), before);
}

TEST_F(TemplateSave, EveryFailureLeavesTheFileAsItWas)
{
    const struct {
        const char* name;
        Edits edits;
        // Left empty where the edited template alone causes the failure, so it has to be tested
        // before it is called.
        std::function<void(QV_Grid&)> change;
        const char* message;
    } cases[] = {
        {"no FirstPage", {{"<FirstPage>", "<FirstSheet>"}, {"</FirstPage>", "</FirstSheet>"}}, {},
         "lacks the element FirstPage."},
        {"protected", {{R"(Template="false")", R"(Template="TRUE")"}}, {}, "is a protected template; copy it before changing it."},
        {"a width that is no number", {}, [](QV_Grid& g) { g.TextMatrix(4, kColWidth, "2.7in"); },
         "cannot be saved: the width of column 4 is not a number."},
        {"more rows than columns", {}, [](QV_Grid& g) { g.Rows(8); },
         "has fewer Column elements than the grid has rows."},
        {"ten samplers",
         {{R"(<Item Symbol="SPT")", R"(<Item Symbol="A"></Item><Item Symbol="B"></Item><Item Symbol="SPT")"}}, {},
         "has more than 9 items."},
        {"no line after the last column's",
         {{R"(<Line ColumnIndex="" Enabled="No" X1="7.2" X2="7.2" Y1="0.9" Y2="1.68" Width="1"></Line>)", ""}}, {},
         "has no line after the line of column 6 in RemainingPages."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeTemplate(c.edits);
        const QByteArray before = bytes(file);
        // Each of these templates loads without error; the problem must come to light in the save,
        // and before it writes anything.
        ASSERT_TRUE(load(file));
        if (c.change)
            c.change(*grid_);
        QString error;
        EXPECT_FALSE(save(file, &error));
        EXPECT_TRUE(error.endsWith(c.message)) << error.toStdString();
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        // The bytes are compared rather than the parsed tree, so even a rewrite with the same
        // content would count as a change.
        EXPECT_EQ(bytes(file), before);
    }
    // Turns on the mode in which a protected template may be saved. It comes after the loop
    // because the protected case there needs it off.
    templateEditing = true;
    const QString file = writeTemplate({{R"(Template="false")", R"(Template="True")"}});
    ASSERT_TRUE(load(file));
    EXPECT_TRUE(save(file));
    // Saving a protected template must not lift its protection: the mark stays as it was written.
    EXPECT_EQ(root(file).attr("Template"), "True");
}

} // namespace

namespace {

// Legend entry 0 has a box like every other, so a save without edits keeps its mark.
TEST_F(TemplateSave, TheFirstLegendEntryKeepsItsMark)
{
    // The fixture's entry 0 is an unused one, which would look the same if its mark were lost, so
    // a real soil entry takes its place.
    const QString file =
        writeTemplate({{R"(<Item Symbol="Unused" Description="Unused" SymbolType="Unused" id="0" ID="0">)",
                        R"(<Item Symbol="AC" Description="Asphalt" SymbolType="Soil" id="0" ID="0">)"}});
    ASSERT_TRUE(load(file));
    EXPECT_EQ(fields_.soilTypeCaption[0], "AC");
    ASSERT_TRUE(save(file));
    // Relies on the material legend being the first SymbolLegend in the Key and entry 0 being its
    // first Item.
    const XmlNode item = root(file).childWithTag("Key").childWithTag("SymbolLegend").childWithTag("Item");
    EXPECT_EQ(item.attr("Symbol"), "AC");
    EXPECT_EQ(item.attr("SymbolType"), "Soil");
}

} // namespace

namespace {

// Each row is written to the Column whose Index is that row, wherever it stands.
TEST_F(TemplateSave, ColumnsOutOfIndexOrderGetTheirOwnRows)
{
    // Swaps the Index of the third and fourth columns. After the first replacement two columns
    // have Index 4, so the second search text includes the width 2.7 to hit the right one.
    const QString file = writeTemplate({{R"(<Column Index="3")", R"(<Column Index="4")"},
                                        {R"(<Column Index="4" Enabled="Yes" Width="2.7")",
                                         R"(<Column Index="3" Enabled="Yes" Width="2.7")"}});
    ASSERT_TRUE(load(file));
    EXPECT_EQ(cell(*grid_, 3, kColMapsTo), "Mat'l Descr.");
    EXPECT_EQ(cell(*grid_, 4, kColMapsTo), "Sample Type");
    grid_->TextMatrix(3, kColDescription, "Row three");
    grid_->TextMatrix(3, kColTicks, "both");
    ASSERT_TRUE(save(file));
    const XmlNode saved = root(file);
    // The names follow the content and not the row: the sample type stands third in the file with
    // Index 4, the description fourth with Index 3.
    const XmlNode sampleType = column(saved, 2), description = column(saved, 3);
    EXPECT_EQ(description.attr("Index"), "3");
    EXPECT_EQ(description.attr("Description"), "Row three");
    EXPECT_EQ(description.attr("TickMarks"), "both");
    EXPECT_EQ(description.attr("Type"), "materialdescription");
    // The larger title font belongs to the description column and must follow it to row 3, while
    // the sample type keeps 7.
    EXPECT_EQ(description.attr("TitleFontSize"), "8");
    EXPECT_EQ(description.attr("XCoord"), "0.65");
    EXPECT_EQ(sampleType.attr("Description"), "Type of sampler");
    EXPECT_EQ(sampleType.attr("Type"), "sampletype");
    EXPECT_EQ(sampleType.attr("TitleFontSize"), "7");
    // Positions follow the row order: the description in row 3 starts at 0.65 and is 2.7 wide, so
    // the sample type in row 4 starts at 3.35, although it comes earlier in the file.
    EXPECT_EQ(sampleType.attr("XCoord"), "3.35");
}

} // namespace
