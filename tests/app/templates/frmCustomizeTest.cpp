// The editor window, driven as the user does, on copies of small templates.
#include "EditorTestSupport.h"
#include "core/TemplateState.h"

#include "document/WindowLog.h"
#include "core/ProgramState.h"
#include "main/Startup.h"
#include "render/PrintValues.h"
#include "templates/ColumnsGrid.h"
#include "templates/TemplateEditor.h"
#include "templates/frmCustomize.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <unistd.h>

using namespace stratik;

namespace {

class EditorWindow : public EditorTest {
protected:
    // The editor was given a pointer to the current template, so it goes before the base fixture
    // cleans up.
    void TearDown() override
    {
        editor_.reset();
        EditorTest::TearDown();
    }
    // A shown editor filled from file.
    frmCustomize& open(const QString& file)
    {
        // Opening again destroys the previous editor, so widget pointers fetched from it must not
        // be used afterwards.
        editor_ = std::make_unique<frmCustomize>(nullptr, &currentTemplate());
        QString error;
        // A failed fill is recorded but does not stop the test; the window is still shown and
        // returned.
        EXPECT_TRUE(editor_->fillfields(file, &error)) << error.toStdString();
        editor_->show();
        // Mouse events need a window that is really on screen, so the tests wait for it here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor_.get()));
        return *editor_;
    }
    // Looks a widget up by object name and type. A missing one is reported with its name, but null
    // is still returned, so a caller that uses the result at once will crash after the report.
    template <class W = QWidget>
    W* control(const QString& name) const
    {
        W* w = editor_->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Builds names in the form array(index), so box("checkSampler", 1) looks for
    // "checkSampler(1)".
    QCheckBox* box(const char* array, int i) const { return control<QCheckBox>(QStringLiteral("%1(%2)").arg(array).arg(i)); }
    void clickTab(int index)
    {
        auto* tabs = control<QTabBar>("TabStrip1");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    void rightClick(QWidget* w) { QTest::mouseClick(w, Qt::RightButton, {}, QPoint(5, 5)); }

    std::unique_ptr<frmCustomize> editor_;
};

TEST_F(EditorWindow, PagesTabsButtonsAndHelpTextAreThere)
{
    frmCustomize& w = open(writeTemplate());
    EXPECT_EQ(w.windowTitle(), "Template Customization");
    // It opens at the size its pages need, never below its design size.
    EXPECT_GE(w.width(), 596);
    EXPECT_GE(w.height(), 362);
    auto* tabs = control<QTabBar>("TabStrip1");
    // Tab order and page numbers differ: the second tab shows frameTabs(8), for instance. Page 4
    // belongs to no tab, so the loop below expects it to stay hidden throughout.
    const struct {
        const char* caption;
        const char* key;
        int page;
    } expected[] = {{"General", "tabGeneral", 0}, {"Key - General", "tabKeyGeneral", 8},
                    {"Key - Field/Lab", "tabFieldLab", 1}, {"Key - Notes", "tabNotes", 3},
                    {"Columns", "tabColumns", 5}, {"Materials", "tabMaterials", 6},
                    {"Samplers", "tabSamplers", 2}, {"Miscellaneous", "tabMisc", 7}};
    ASSERT_EQ(tabs->count(), 8);
    EXPECT_TRUE(control("frameTabs(0)")->isVisible());
    // Going down from the last tab makes each click a real change of page. General is current at
    // the start, so clicking it first would prove nothing.
    for (int i = 7; i >= 0; --i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(tabs->tabText(i), expected[i].caption);
        EXPECT_EQ(tabs->tabData(i).toString(), expected[i].key);
        clickTab(i);
        for (int page = 0; page <= 8; ++page)
            EXPECT_EQ(control(QStringLiteral("frameTabs(%1)").arg(page))->isVisible(), page == expected[i].page);
    }
    // Tab 6 is Samplers, which shows page 2. Setting the index without a click checks that the
    // page follows the tab change itself and not the mouse.
    tabs->setCurrentIndex(6);  // by keyboard or by the tab bar's scroll arrows
    EXPECT_TRUE(control("frameTabs(2)")->isVisible());
    EXPECT_FALSE(control("frameTabs(0)")->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>("txtLengthUnits")->toPlainText().split('\n', Qt::SkipEmptyParts),
              (QStringList{"To enter length units:", "[LENGTH1] will print as either 'feet' or 'meters'",
                           "[L1] will print as either 'ft' or 'm'",
                           "[LENGTH2] will print as either 'inch' or 'centimeter'",
                           "[L2] will print as either 'in' or 'cm'"}));
    EXPECT_EQ(control<QPushButton>("cmdOK")->text(), "OK");
    EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), "Cancel");
    EXPECT_EQ(control<QPushButton>("Command1")->text(), "Get Materials from Log");
    EXPECT_EQ(control<QPushButton>("Command2")->text(), "Get Current Samplers");
    EXPECT_EQ(control<QPushButton>("Command3")->text(), "From Log");
    EXPECT_EQ(control<QLineEdit>("txtValue(0)")->text(), "0.65");
    EXPECT_FALSE(control<QLineEdit>("txtValue(9)")->isVisibleTo(&w));
    EXPECT_EQ(box("checkSampler", 1)->text(), "Modified California");
    EXPECT_EQ(box("checkSoilType", 2)->text(), "CL");
    EXPECT_TRUE(box("checkSoilType", 2)->isChecked());
    EXPECT_EQ(box("checkSymbol", 23)->text(), "Fill");
    // The user material's preview is drawn.
    const QPixmap preview = control<QLabel>("pictureSymbol(1)")->pixmap();
    EXPECT_FALSE(preview.isNull());
    EXPECT_NE(preview.toImage().pixelColor(0, 0), QColor()) ;
}

TEST_F(EditorWindow, TheColumnsGridHasItsHeadingsListsAndRemainingWidth)
{
    frmCustomize& w = open(writeTemplate());
    QV_Grid* grid = w.QVGrid_Columns();
    EXPECT_EQ(grid->Cols(), 8);
    QStringList headings;
    for (int c = 0; c < 8; ++c)
        headings << grid->TextMatrix(0, c);
    // The ten blanks are part of two of the heading texts, so code that compares headings has to
    // allow for them.
    const QString pad(10, ' ');
    EXPECT_EQ(headings, (QStringList{"Column", "Enabled", "Maps to:" + pad, "Label" + pad, "Ticks*", "Label Rotation",
                                     "Description", "Width (in)"}));
    // The counts are the choices each column offers; 0 for the label column means that it has no
    // list.
    EXPECT_EQ(grid->ComboBoxListCount(kColEnabled), 2);
    EXPECT_EQ(grid->ComboBoxListCount(kColMapsTo), 18);
    EXPECT_EQ(grid->ComboBoxListCount(kColTicks), 4);
    EXPECT_EQ(grid->ComboBoxListCount(kColRotation), 2);
    EXPECT_EQ(grid->ComboBoxListCount(kColLabel), 0);
    // The enabled rows add up to 1 + 1.5 + 0 + 2.25 = 4.75, with the blank counted as zero and the
    // "in" suffix ignored. With 1.8 left, the full width is 6.55.
    const char* widths[] = {"1", "1.5", "", "2.25in"};
    for (int r = 3; r <= 6; ++r) {
        grid->TextMatrix(r, kColEnabled, "Yes");
        grid->TextMatrix(r, kColWidth, widths[r - 3]);
    }
    // This width must stay out of the sum; counting it would bring the remainder down to -1.2.
    grid->TextMatrix(1, kColWidth, "3");
    // Writing cells from code is not the user leaving a cell, so the signal that brings the label
    // up to date is sent by hand.
    emit grid->LeaveCell();
    EXPECT_EQ(control<QLabel>("lblWidthRemain")->text(), "Total width remaining (in): 1.8");
    // Switching the row off gives its 2.25 back: 1.8 + 2.25 = 4.05.
    grid->TextMatrix(6, kColEnabled, "No");
    emit grid->CellComboBoxChange(kColEnabled);
    EXPECT_EQ(control<QLabel>("lblWidthRemain")->text(), "Total width remaining (in): 4.05");
}

TEST_F(EditorWindow, ARightClickRenamesALegendEntry)
{
    open(writeTemplate());
    clickTab(5);  // "Materials"
    // Kept for the comparison at the end of this step: an empty second answer must leave the
    // description as it was.
    const QString description = currentTemplate().legendDescriptions[5];
    // Answers are queued before the click and used up in order, the symbol first and the
    // description second.
    responder_.answerInput("SM");
    responder_.answerInput("");
    rightClick(box("checkSoilType", 5));
    ASSERT_EQ(responder_.prompts().size(), 2u);
    EXPECT_EQ(responder_.prompts()[0].text, "Please enter the soil symbol or abbreviated name");
    EXPECT_EQ(responder_.prompts()[0].title, "Soil Symbol");
    EXPECT_EQ(responder_.prompts()[0].defaultText, "User3");
    EXPECT_EQ(responder_.prompts()[1].text, "Please enter the soil description for the key");
    EXPECT_EQ(responder_.prompts()[1].title, "Soil Description");
    EXPECT_EQ(box("checkSoilType", 5)->text(), "SM");
    EXPECT_EQ(currentTemplate().legendSymbols[5], "SM");
    EXPECT_EQ(currentTemplate().legendDescriptions[5], description);

    clickTab(6);  // "Samplers", with the symbol boxes
    responder_.answerInput("Peat");
    responder_.answerInput("Organic soil");
    rightClick(box("checkSymbol", 5));
    EXPECT_EQ(box("checkSymbol", 5)->text(), "Peat");
    // Index 5 of the symbol boxes maps to legend entry 6, while index 5 of the soil type boxes
    // above maps to entry 5. The two arrays are offset differently.
    EXPECT_EQ(currentTemplate().legendSymbols[6], "Peat");
    EXPECT_EQ(currentTemplate().legendDescriptions[6], "Organic soil");

    // An answer of blanks counts as empty, so the caption stays "SPT" while the description is
    // still replaced.
    responder_.answerInput("  ");
    responder_.answerInput("Two-inch split spoon");
    rightClick(box("checkSampler", 0));
    // The prompts pile up over the whole test, two for each rename, so the third rename is found
    // at 4 and 5.
    EXPECT_EQ(responder_.prompts()[4].title, "Sampler Modification");
    EXPECT_EQ(responder_.prompts()[5].defaultText, "Standard penetration test");
    EXPECT_EQ(box("checkSampler", 0)->text(), "SPT");
    // Sampler box 0 belongs to description 1, an offset of one as with the symbol boxes.
    EXPECT_EQ(currentTemplate().samplerDescriptions[1], "Two-inch split spoon");

    // A left click only ticks.
    clickTab(5);
    QTest::mouseClick(box("checkSoilType", 6), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box("checkSoilType", 6)->isChecked());
    EXPECT_EQ(responder_.prompts().size(), 6u);
}

TEST_F(EditorWindow, UserMaterialNamesReachTheSoilClassesOnAPageChange)
{
    open(writeTemplate());
    control<QLineEdit>("txtMaterial(0)")->setText("Peat");
    // Typing alone does not change the soil classes; the name is carried over when the page
    // changes.
    EXPECT_EQ(currentTemplate().soilClasses[21], "User 1");
    clickTab(4);
    EXPECT_EQ(currentTemplate().soilClasses[21], "Peat");
    // The caption follows the class one index lower: class 21 is shown by box 22.
    EXPECT_EQ(box("checkSymbol", 22)->text(), "Peat");
}

TEST_F(EditorWindow, TheLogoPickerFillsTheFileNameUnlessCancelled)
{
    open(writeTemplate());
    auto* name = control<QLineEdit>("txtValue(4)");
    // A known text shows whether a cancelled picker leaves the field alone or blanks it.
    name->setText("old.bmp");
    responder_.cancelFile();
    QTest::mouseClick(control<QPushButton>("cmdFilePick"), Qt::LeftButton);
    ASSERT_EQ(responder_.prompts().size(), 1u);
    EXPECT_EQ(responder_.prompts()[0].title, "Open");
    EXPECT_EQ(responder_.prompts()[0].filter, "Image Files (*.bmp)|*.bmp");
    // The picker starts in the last folder used, and a chosen file moves that folder along, as the
    // last check of this test shows.
    EXPECT_EQ(responder_.prompts()[0].initialDir, lastPath);
    EXPECT_EQ(name->text(), "old.bmp");
    responder_.answerFile(home_.file("data/logo.bmp"));
    QTest::mouseClick(control<QPushButton>("cmdFilePick"), Qt::LeftButton);
    EXPECT_EQ(name->text(), home_.file("data/logo.bmp"));
    // The remembered folder ends with a slash.
    EXPECT_EQ(lastPath, home_.path() + "/data/");
}

// The lines of text that hold one of the markers, in order.
QByteArrayList linesWith(const QByteArray& text, const QByteArrayList& markers)
{
    QByteArrayList found;
    for (const QByteArray& line : text.split('\n'))
        for (const QByteArray& marker : markers)
            if (line.contains(marker)) {
                found << line;
                // Without this break a line that holds two markers would be listed twice.
                break;
            }
    return found;
}

TEST_F(EditorWindow, CancelKeepsTheFileAndOkReachesAFixedPoint)
{
    const QString file = writeTemplate();
    const QByteArray original = bytes(file);
    open(file);
    // An edit is made first, so that Cancel has something to discard.
    control<QLineEdit>("txtValue(1)")->setText("9");
    QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(editor_->isVisible());
    EXPECT_EQ(bytes(file), original);

    open(file);
    QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(editor_->result(), QDialog::Accepted);
    const QByteArray first = bytes(file);
    // The first OK may rewrite the template in the editor's own form, so it differs from the
    // handwritten original. Only the second OK has to reproduce its input exactly.
    EXPECT_NE(first, original);
    // The legends are applied again from the saved file, so the second round starts from what was
    // written and not from what the first editor left in the shared template.
    applyLegends(file);
    open(file);
    QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(bytes(file), first);

    // What the editor never writes is as it was.
    const QByteArrayList untouched = {"<Screen", "<Header", "<SquareBox", "<ColumnLocation", "<Units", "Font Size=",
                                      "<Column Top=", "LabelType=\"Other"};
    EXPECT_EQ(linesWith(first, untouched), linesWith(original, untouched));
    // The file itself has been overwritten by now, so a fresh copy under another name supplies the
    // values from before the save.
    const XmlNode before = root(writeTemplate({}, "Original")), after = root(file);
    // Column lines also hold attributes the editor does write, so whole lines can't be compared;
    // only the listed attributes are checked, column by column for the first six.
    for (int k = 0; k < 6; ++k)
        for (const char* name : {"Index", "TickLabels", "TextFontSize", "TextWidth", "VerticalTextOffset", "Top", "Length"})
            EXPECT_EQ(after.childWithTag("Print").nthChildWithTag("Column", k).attr(name),
                      before.childWithTag("Print").nthChildWithTag("Column", k).attr(name))
                << k << name;
    for (const char* name : {"XCoord", "YCoord", "TotalWidth", "NumCols", "TitleBold", "OffsetFromBox"})
        EXPECT_EQ(after.childWithTag("Key").nthChildWithTag("SymbolLegend", 0).attr(name),
                  before.childWithTag("Key").nthChildWithTag("SymbolLegend", 0).attr(name));
}

TEST_F(EditorWindow, AFailedSaveShowsOneMessageAndKeepsTheEditorOpen)
{
    // Renaming both tags keeps the XML well formed. The editor can still be filled from it, and
    // the missing element only shows when saving.
    const QString file = writeTemplate({{"<FirstPage>", "<FirstSheet>"}, {"</FirstPage>", "</FirstSheet>"}});
    const QByteArray original = bytes(file);
    open(file);
    control<QLineEdit>("txtValue(1)")->setText("9");
    // One answer is scripted and one message is expected, so a second report of the same failure
    // would be noticed.
    responder_.answerMessage(ui::Answer::Ok);
    QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts()[0].contains(file));
    EXPECT_EQ(bytes(file), original);
    EXPECT_TRUE(editor_->isVisible());
    // The typed value must survive the failed save, so that the user does not lose the edit.
    EXPECT_EQ(control<QLineEdit>("txtValue(1)")->text(), "9");
}

TEST_F(EditorWindow, AnUnwritableFolderShowsOneMessageAndKeepsTheFile)
{
    const QString file = writeTemplate();
    const QByteArray original = bytes(file);
    open(file);
    const QString folder = home_.file("templates"), aside = home_.file("templates-aside");
    // Root writes into read-only folders: then the folder is taken away during the save.
    const bool asRoot = ::geteuid() == 0;
    // Listed before the save and compared at the end, so a leftover file of any name is found.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    if (asRoot) {
        // With the folder moved aside and a plain file under its name, no path inside it can be
        // opened or created, not even by root.
        ASSERT_TRUE(QDir().rename(folder, aside));
        home_.write("templates", "a file, not a folder");
    } else {
        // Read and execute rights still let the template be found and read, but without the write
        // right no file can be created in the folder or renamed into it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    responder_.answerMessage(ui::Answer::Ok);
    QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
    // The folder is put back before the checks: they read from it, and a failing ASSERT leaves the
    // test at once, which would skip a later restore.
    if (asRoot) {
        // The plain file holds the folder's name, so it has to go before the folder can be renamed
        // back.
        QFile::remove(folder);
        ASSERT_TRUE(QDir().rename(aside, folder));
    } else {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts()[0].startsWith("The template \"" + file + "\" could not be saved."))
        << responder_.messageTexts()[0].toStdString();
    EXPECT_EQ(bytes(file), original);
    EXPECT_TRUE(editor_->isVisible());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), files);  // no temporary file left behind
}

TEST_F(EditorWindow, ATemplateWithoutFooterOpensNoEditor)
{
    // The edit replaces the whole element with nothing, so the search text has to match the
    // template's text exactly, attributes included.
    const QString file =
        writeTemplate({{R"(<Footer XCoord="0.05" YCoord="9.55" Rotation="0" FontSize="6"></Footer>)", ""}});
    const QByteArray original = bytes(file);
    responder_.answerMessage(ui::Answer::Ok);
    customizeTemplate(file, documentFormGrids(), currentTemplate());  // a dialog shown would fail the test: none is scripted
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    // The message names the missing element by its path, which tells the user where to look in the
    // template.
    EXPECT_TRUE(responder_.messageTexts()[0].endsWith("lacks the element Global/Footer."));
    EXPECT_EQ(bytes(file), original);
}

TEST_F(EditorWindow, TheCustomizeCallShowsTheEditorModallyAndSavesOnOk)
{
    const QString file = writeTemplate();
    // The callback is registered beforehand because the call below shows the dialog modally and
    // returns only once it is closed. The click on OK inside the callback is what ends it.
    responder_.answerDialog([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmCustomize");
        EXPECT_EQ(static_cast<frmCustomize&>(dialog).templatePath(), file);
        dialog.findChild<QLineEdit*>("txtKeyTitle")->setText("Legend");
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    customizeTemplate(file, documentFormGrids(), currentTemplate());
    // The title typed in the dialog ends up as the Label of the Text element under Key.
    EXPECT_EQ(root(file).childWithTag("Key").childWithTag("Text").attr("Label"), "Legend");
}

} // namespace

namespace {

// Opening a shipped template and pressing OK writes it unchanged: the shipped files
// are what the editor writes.
TEST_F(EditorWindow, EveryShippedTemplateIsAFixedPointOfTheEditor)
{
    templateEditing = true;  // they are protected templates
    const QDir shipped(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/templates"));
    const QStringList names = shipped.entryList({"*.tpl"}, QDir::Files);
    // Without this check an empty or misplaced folder would let the loop run zero times and the
    // test pass.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Program and print state are shared, so they are reset for each template; otherwise
        // legends or options of one could leak into the next and change what is written.
        resetProgramState();
        resetPrintValues();
        // The test works on a copy in its own home folder, so saving never touches the shipped
        // file.
        const QString file = home_.copyShipped("templates/" + name, "templates/" + name);
        const QByteArray original = bytes(file);
        applyLegends(file);
        open(file);
        QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        // A save that was refused ends the whole test here, while differing bytes are only
        // recorded and the remaining templates are still tried.
        ASSERT_EQ(editor_->result(), QDialog::Accepted);
        EXPECT_EQ(bytes(file), original);
    }
}

} // namespace

namespace {

TEST_F(EditorWindow, WhatIsTypedIntoTheOtherSamplerBoxesIsSavedAndShownAgain)
{
    // Both "Other Sampler Type" items carry the same name: each box keeps its own text.
    const QString file = writeTemplate({{"Description=\"Other sampler\" SymbolType=\"Unused\" FontBold=\"False\" "
                                         "FontUnderline=\"False\"></Item>",
                                         "Description=\"Other sampler\" SymbolType=\"Unused\" FontBold=\"False\" "
                                         "FontUnderline=\"False\"></Item>\n<Item Symbol=\"Other2\" Name=\"Other "
                                         "Sampler Type\" Description=\"Second\" SymbolType=\"Unused\"></Item>"}});
    open(file);
    const char* const names[] = {"txtOtherSampler(0)", "txtOtherSampler(1)"};
    QLineEdit* first = control<QLineEdit>(names[0]);
    auto* tabs = control<QTabBar>("TabStrip1");
    // Clicks through the tabs until the box shows, so the test does not depend on which page holds
    // it.
    for (int tab = 0; tab < tabs->count() && !first->isVisible(); ++tab)
        clickTab(tab);
    ASSERT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), "Other sampler");
    EXPECT_EQ(control<QLineEdit>(names[1])->text(), "Second");
    const char* const typed[] = {"Piston sampler", "Hand auger"};
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = control<QLineEdit>(names[i]);
        QTest::mouseClick(box, Qt::LeftButton);
        // Select all makes the typed text replace the old one instead of being added to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed[i]);
    }
    QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
    ASSERT_EQ(editor_->result(), QDialog::Accepted);

    const XmlNode legend = root(file).childWithTag("Key").nthChildWithTag("SymbolLegend", 1);
    // Legends are addressed by position, so the title is checked first; otherwise the item checks
    // below could read the wrong legend.
    ASSERT_EQ(legend.attr("Title"), "TYPICAL SAMPLER GRAPHIC SYMBOLS");
    // Items 7 and 8 are told apart by position, since a lookup by name would find the first one
    // for both boxes.
    EXPECT_EQ(legend.nthChildWithTag("Item", 7).attr("Description"), typed[0]);
    EXPECT_EQ(legend.nthChildWithTag("Item", 8).attr("Description"), typed[1]);
    open(file);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(control<QLineEdit>(names[i])->text(), typed[i]);
}

// A template with more abbreviations and notes than the editor shows.
struct LongLegends : EditorWindow {};

TEST_F(LongLegends, OkAfterAFailedWriteWritesWhatOneOkWould)
{
    // The replacement starts with the LL item itself and adds X3 to X11, ten items in place of
    // one.
    QByteArray abbreviations = "<Item Label=\"LL\" Description=\"Liquid limit\" BoxedText=\"\" BoxSizeText=\"\"></Item>";
    for (int k = 3; k <= 11; ++k)
        abbreviations += QStringLiteral("\n<Item Label=\"X%1\" Description=\"Item %1\" BoxedText=\"\" BoxSizeText=\"\"></Item>")
                             .arg(k)
                             .toUtf8();
    QByteArray notes = "<Item Label=\"\" Description=\"Second note.\" BoxedText=\"2.\" BoxSizeText=\"\"></Item>";
    for (const char* n : {"third note", "fourth note", "fifth note"})
        notes += QByteArray("\n<Item Label=\"\" Description=\"") + n + "\" BoxedText=\"\" BoxSizeText=\"\"></Item>";
    const Edits edits = {{"<Item Label=\"LL\" Description=\"Liquid limit\" BoxedText=\"\" BoxSizeText=\"\"></Item>", abbreviations},
                         {"<Item Label=\"\" Description=\"Second note.\" BoxedText=\"2.\" BoxSizeText=\"\"></Item>", notes}};
    // What one successful OK writes, as the reference.
    const QString reference = writeTemplate(edits, "Reference");
    open(reference);
    // The first abbreviation and the first note are emptied, so the save has a removal to handle
    // as well as entries beyond the visible boxes.
    control<QLineEdit>("txtLabAbbr(0)")->setText(QString());
    control<QLineEdit>("txtGeneralNote(0)")->setText(QString());
    QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
    const QByteArray once = bytes(reference);
    // The last abbreviation and the last note must still be in the reference, or the comparison at
    // the end would accept their loss.
    ASSERT_TRUE(once.contains("X11") && once.contains("fifth note"));

    const QString file = writeTemplate(edits, "Retried");
    const QByteArray original = bytes(file);
    open(file);
    control<QLineEdit>("txtLabAbbr(0)")->setText(QString());
    control<QLineEdit>("txtGeneralNote(0)")->setText(QString());
    // Makes the rename step of the save fail with EIO, whose system text is the "Input/output
    // error" expected below.
    qputenv("STRATIK_FAIL_FILE_STEP", "rename:EIO");
    responder_.answerMessage(ui::Answer::Ok);
    QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
    // Unset before the checks, so a failing ASSERT can't leave the fault switched on for later
    // tests.
    qunsetenv("STRATIK_FAIL_FILE_STEP");
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts()[0].contains("Input/output error")) << responder_.messageTexts()[0].toStdString();
    EXPECT_EQ(bytes(file), original);
    ASSERT_TRUE(editor_->isVisible());
    // Nothing is typed again. If the failed attempt had already removed or moved entries in
    // memory, this second OK would do so twice and the bytes would differ from the reference.
    QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(editor_->result(), QDialog::Accepted);
    EXPECT_EQ(bytes(file), once);
}

} // namespace

// Esc and the close box leave an untouched editor at once; with unsaved edits they
// ask, as the record dialogs do: Yes saves as OK does, No leaves the file as it was,
// Cancel stays in the editor.
TEST_F(EditorWindow, EscAndTheCloseBoxAskAboutUnsavedEditsOnly)
{
    const QString file = writeTemplate();
    const QByteArray original = bytes(file);
    enum class Way { Escape, CloseBox };
    for (const Way way : {Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(way == Way::Escape ? "Esc" : "close box");
        // An ASSERT inside this lambda returns only from the lambda; the test goes on and the
        // checks after the call report the rest.
        const auto leave = [&] {
            if (way == Way::Escape) {
                // The key press needs an active window, unlike close(), which works without focus.
                editor_->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
                // The key is sent to a field and has to reach the dialog from there, as it does
                // when the user is typing.
                QTest::keyClick(control<QLineEdit>("txtValue(1)"), Qt::Key_Escape);
            } else {
                editor_->close();
            }
            QApplication::processEvents();
        };
        // Untouched: no question (a page change is no edit).
        open(file);
        clickTab(4);
        // Prompts add up over both ways and all answers, so each check compares with a count taken
        // just before.
        const size_t asked = responder_.prompts().size();
        leave();
        EXPECT_FALSE(editor_->isVisible());
        EXPECT_EQ(responder_.prompts().size(), asked);

        // Yes comes last because it alone changes the file; the two answers before it are compared
        // with the original bytes.
        for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::No, ui::Answer::Yes}) {
            open(file);
            control<QLineEdit>("txtValue(1)")->setText("0.75");
            responder_.answerMessage(answer);
            const size_t before = responder_.prompts().size();
            leave();
            ASSERT_EQ(responder_.prompts().size(), before + 1);
            EXPECT_EQ(responder_.prompts().back().text, "Save the changes made to the template \"Small\"?");
            EXPECT_EQ(responder_.prompts().back().buttons, ui::Buttons::YesNoCancel);
            EXPECT_EQ(editor_->isVisible(), answer == ui::Answer::Cancel);
            // Both sides are truth values: the file equals the original exactly when the answer
            // was not Yes.
            EXPECT_EQ(bytes(file) == original, answer != ui::Answer::Yes);
            if (answer == ui::Answer::Yes)
                EXPECT_EQ(root(file).childWithTag("Global").childWithTag("Page").attr("Y-Offset"), "0.75");
            // After the answer Cancel the editor is still open with its edit. The Cancel button
            // then discards it without asking, so the number of prompts stays the same.
            if (answer == ui::Answer::Cancel) {
                QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);  // no question
                EXPECT_EQ(responder_.prompts().size(), before + 1);
            }
        }
        // The answer Yes has changed the file, so the original bytes and their legends are
        // restored for the second way of leaving.
        home_.write("templates/Small.tpl", original);
        applyLegends(file);
    }
}
