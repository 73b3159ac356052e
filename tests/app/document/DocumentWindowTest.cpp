/*
 * Tests the document window through its real widgets, using the window, fake main window and
 * temporary program folder that the DocumentTest fixture makes anew for each test. Some tests call
 * the window's handlers directly after setting a control, others send mouse and key events and let
 * the event loop run. Answers to message boxes and dialogs are queued on a ScriptedResponder
 * before the action that opens them, and its record of prompts is checked afterwards. Many tests
 * clear the modified mark with modified(false), act, and then read changeddata() to see whether
 * that action alone marked the log.
 */
#include "DocumentFixture.h"
#include "core/TemplateState.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest/QTest>

#include <functional>

using namespace stratik;

namespace {

// Tries the three widget families that carry a caption, since they name it differently: text() for
// labels and buttons, title() for group boxes. Anything else, null included, gives a text that no
// expected caption matches, so the failure names the control.
QString captionOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return "<no caption>";
}

// Reads row 0, where the headings are, and starts at column 0 so that the blank heading above the
// row numbers is compared too.
QStringList titles(QV_Grid* grid)
{
    QStringList out;
    for (int col = 0; col < grid->Cols(); ++col)
        out << grid->TextMatrix(0, col);
    return out;
}

// Headings are padded with trailing blanks, which count in the comparisons: pad("n/a", 4) is "n/a"
// and four blanks.
QString pad(const QString& text, int spaces) { return text + QString(spaces, u' '); }

// The widths of the columns of the window's grids, in twips.
QList<int> columnWidths(frmDocument& doc)
{
    // All grids go into one flat list, so a single comparison of two lists finds a changed width
    // in any column. Of the two pipe grids only the first is read.
    QList<int> widths;
    for (QV_Grid* grid : {doc.QV_Grid1(), doc.QV_Grid2(), doc.QV_Grid3(), doc.qv_gridPipe(0), doc.QV_GridBackfill(),
                          doc.QV_GridLabels()})
        for (int col = 0; col < grid->Cols(); ++col)
            widths << grid->cell_width(col).toInt();
    return widths;
}

} // namespace

TEST_F(DocumentTest, EveryControlCarriesItsNameAndCaption)
{
    // The members of what were control arrays are found by object names with the index in
    // brackets, such as "framePipe(1)", so the names have to match to the character.
    const std::pair<const char*, const char*> controls[] = {
        {"Frame1", "Project Information (double click label to modify label text)"},
        {"Frame2", "Boring Information"},
        {"Frame3", "Boring Details (double click label to modify label text)"},
        {"inputlabel(1)", "Project:"}, {"inputlabel(4)", "Log of Boring"},
        {"inputlabel(8)", "Groundwater Level and Date Measured"}, {"inputlabel(18)", "Hammer Data"},
        {"checkSampling", "Auto."}, {"checkDepth", "Auto."}, {"lblFigureDate", "Figure Date:"},
        {"lblFontDefault", "Log Font Size"}, {"framePipe(0)", "Pipe #1"}, {"framePipe(1)", "Pipe #2"},
        {"checkPipe(1)", "Installed"}, {"checkEndCap(0)", "End cap"}, {"lblTotalDepth(1)", "Casing Depth"},
        {"lblCasing(0)", "Top of Casing Elevation, OR"}, {"lblStickup(0)", "Stickup Height"},
        {"frameSlottedIntervals(1)", "Slotted Intervals"}, {"chkDoubleCasing", "Double Casing"},
        {"checkWellBox", "Well Box"}, {"lblProtector", "Protector Ht."}, {"lblVertOffset", "Amt to shift log"},
        {"backfillframe", "Backfill"}, {"labelsframe", "Labels"}, {"lblDepthUnit(0)", "(ft)"},
        {"lblOffsetDepth", "(ft)"},
        {"Label2", "Note:  To enter data, use the tabs below and click the grids to display the data entry screen.  "
                   "To edit a layer, click on that layer.  To insert or delete a layer, right click the layer number."}};
    for (const auto& [name, caption] : controls) {
        auto* w = doc_->findChild<QWidget*>(name);
        ASSERT_TRUE(w) << name;
        EXPECT_EQ(captionOf(w), caption) << name;
    }
    for (const char* name : {"textFigure", "txtFigureDate", "txtXCoord", "txtYCoord", "comboInput", "comboOutput",
                             "cmbFontDefault", "DTPicker1", "TabStrip1", "QV_Grid1", "QV_Grid2", "QV_Grid3",
                             "frameWell", "qv_gridPipe(0)", "qv_gridPipe(1)", "QV_GridBackfill", "QV_GridLabels",
                             "txtCasing(1)", "txtStickup(1)", "txtDepth(0)", "txtStickupProtector", "txtOffsetDepth",
                             "lblStickupUnit(1)", "lblCasingUnit(0)", "QV_PageView1", "Picture1", "cmbSpell",
                             "img_unsaved", "img_reg", "frmFontSize"})
        EXPECT_TRUE(doc_->findChild<QWidget*>(name)) << name;

    // The header boxes are numbered from 1 to 18. Each is empty at first and ends its list with
    // the entry that opens the list editor.
    for (int i = 1; i <= 18; ++i) {
        auto* input = doc_->findChild<QComboBox*>(QString("inputvalue(%1)").arg(i));
        ASSERT_TRUE(input) << i;
        EXPECT_TRUE(input->isEditable());
        EXPECT_EQ(input->itemText(input->count() - 1), "Add/Edit List");
        EXPECT_EQ(input->currentText(), "");
    }

    QStringList units{doc_->comboInput()->itemText(0), doc_->comboInput()->itemText(1)};
    EXPECT_EQ(units, QStringList({"ft/in", "m/cm"}));
    EXPECT_EQ(doc_->comboOutput()->currentText(), "ft/in");
    QStringList sizes;
    for (int i = 0; i < doc_->cmbFontDefault()->count(); ++i)
        sizes << doc_->cmbFontDefault()->itemText(i);
    EXPECT_EQ(sizes, QStringList({"Default", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}));
    EXPECT_EQ(doc_->cmbFontDefault()->currentText(), "Default");

    QTabBar* tabs = doc_->TabStrip1();
    ASSERT_EQ(tabs->count(), 4);
    const char* keys[] = {"tabLayers", "tabSamples", "tabImages", "tabWell"};
    const char* captions[] = {"Soil Layers and Sublayers", "Samples and Remarks", "Images", "Well Completion"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs->tabText(i), captions[i]);
        // Each tab also carries a key as its data, which stays the same whatever the caption says.
        EXPECT_EQ(tabs->tabData(i).toString(), keys[i]);
    }
}

// What one grid should look like in a new window. Columns and rows include the heading row and the
// number column.
struct GridCase {
    const char* name;
    int cols, rows;
    bool editable;
    QStringList titles;
    // Number of list entries by column. A column left out is not checked, so an empty map does not
    // claim that the grid has no lists.
    std::map<int, int> pickListSizes;
};

TEST_F(DocumentTest, GridsAreSetUpWithTheirColumnsAndPickLists)
{
    const QString labs = pad("n/a", 4);
    // The first three grids are not editable in place because a click on them opens a data entry
    // screen, as the note on the window says. The well grids are typed into directly.
    const GridCase cases[] = {
        {"QV_Grid1", 8, 50, false,
         {"     ", "Top (ft)", "Type of Boundary", "Bottom (bracket only)", "Soil Type", "Consistency",
          pad("Material Description", 75), "Font Size"},
         {{2, 3}, {3, 3}, {4, 24}, {7, 10}}},
        {"QV_Grid2", 18, 50, false,
         {"     ", "Top (ft)", "Sample Type", "Label", "Length (in)", "Blow Count", "Consistency", labs, labs, labs,
          labs, labs, labs, labs, "Remarks  ", "Position   ", "Offset", "Font Size"},
         {}},
        {"QV_Grid3", 6, 2, false,
         {"     ", "Top of Image (ft depth on log)", "Column", "Justify To", "Scaled Length (ft on log)",
          "Image Path and Filename"},
         {}},
        {"qv_gridPipe(0)", 3, 25, true, {"     ", "Top-ft", "Bottom-ft"}, {}},
        {"qv_gridPipe(1)", 3, 25, true, {"     ", "Top-ft", "Bottom-ft"}, {}},
        {"QV_GridBackfill", 4, 100, true, {"     ", "Top-ft", "Bottom-ft", "Backfill   "}, {{3, 9}}},
        {"QV_GridLabels", 5, 100, true, {"     ", "Top-ft", "Points to  ", "Label", "Font Size"}, {{2, 7}, {4, 10}}},
    };
    for (const GridCase& c : cases) {
        auto* grid = doc_->findChild<QV_Grid*>(c.name);
        ASSERT_TRUE(grid) << c.name;
        EXPECT_EQ(grid->Cols(), c.cols) << c.name;
        EXPECT_EQ(grid->Rows(), c.rows) << c.name;
        EXPECT_EQ(grid->EditEnable(), c.editable) << c.name;
        EXPECT_TRUE(grid->AutoNumberRows()) << c.name;
        EXPECT_EQ(titles(grid), c.titles) << c.name;
        for (const auto& [col, size] : c.pickListSizes)
            EXPECT_EQ(grid->ComboBoxListCount(col), size) << c.name << " column " << col;
    }
    EXPECT_EQ(doc_->QV_Grid1()->EditTextLength(), 100);
    EXPECT_FALSE(doc_->QV_Grid1()->AllowMultipleBlankRows());
}

// Fills something into each part, clears, and looks for what was put in. Boxes, lists, grid sizes
// and headings all have to come back to their starting state.
TEST_F(DocumentTest, ClearDataEmptiesEveryPartOfTheLog)
{
    for (int i = 1; i <= 18; ++i)
        setText(doc_->inputvalue(i), QString("value %1").arg(i));
    for (QLineEdit* box : {doc_->textFigure(), doc_->txtFigureDate(), doc_->txtXCoord(), doc_->txtYCoord(),
                           doc_->txtCasing(0), doc_->txtStickup(1), doc_->txtDepth(0), doc_->txtStickupProtector(),
                           doc_->txtOffsetDepth()})
        box->setText("9");
    frmDocument::setComboText(doc_->cmbFontDefault(), "12");
    for (QCheckBox* box : {doc_->checkSampling(), doc_->checkDepth(), doc_->checkPipe(0), doc_->checkPipe(1),
                           doc_->chkDoubleCasing()})
        frmDocument::setCheckValue(box, 1);
    // These three are checked in a cleared log, so they are unchecked here; otherwise the check
    // for 1 below would pass without cleardata doing anything.
    for (QCheckBox* box : {doc_->checkWellBox(), doc_->checkEndCap(0), doc_->checkEndCap(1)})
        frmDocument::setCheckValue(box, 0);
    // Row 60 exists only in the enlarged grid. Clearing must bring the grid back to 50 rows as
    // well as empty its cells.
    doc_->QV_Grid1()->Rows(70);
    doc_->QV_Grid1()->TextMatrix(60, 6, "Clay");
    doc_->QV_Grid2()->TextMatrix(3, 14, "remark");
    doc_->QV_Grid3()->Rows(5);
    doc_->qv_gridPipe(1)->TextMatrix(2, 1, "5");
    doc_->QV_GridBackfill()->TextMatrix(1, 3, "Sand");
    doc_->QV_GridLabels()->TextMatrix(4, 3, "label");

    doc_->cleardata();

    for (int i = 1; i <= 18; ++i)
        EXPECT_EQ(doc_->inputvalue(i)->currentText(), "") << i;
    for (QLineEdit* box : {doc_->textFigure(), doc_->txtFigureDate(), doc_->txtXCoord(), doc_->txtYCoord(),
                           doc_->txtCasing(0), doc_->txtStickup(1), doc_->txtDepth(0), doc_->txtStickupProtector(),
                           doc_->txtOffsetDepth()})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    EXPECT_EQ(doc_->cmbFontDefault()->currentText(), "Default");
    for (QCheckBox* box : {doc_->checkSampling(), doc_->checkDepth(), doc_->checkPipe(0), doc_->checkPipe(1),
                           doc_->chkDoubleCasing()})
        EXPECT_EQ(frmDocument::checkValue(box), 0) << box->objectName().toStdString();
    for (QCheckBox* box : {doc_->checkWellBox(), doc_->checkEndCap(0), doc_->checkEndCap(1)})
        EXPECT_EQ(frmDocument::checkValue(box), 1) << box->objectName().toStdString();

    EXPECT_EQ(doc_->QV_Grid1()->Rows(), 50);
    // A cleared layer grid is not quite empty: the first layer starts at depth 0.
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(1, 1), "0");
    // After clearing, this heading and "Position" below have no trailing blanks, unlike in a new
    // window, where they are padded.
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(0, 6), "Material Description");
    EXPECT_EQ(doc_->QV_Grid2()->Rows(), 50);
    EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(3, 14), "");
    EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(0, 15), "Position");
    EXPECT_EQ(doc_->QV_Grid3()->Rows(), 2);
    EXPECT_EQ(doc_->QV_Grid3()->TextMatrix(0, 5), "Image Path and Filename");
    EXPECT_EQ(doc_->qv_gridPipe(1)->TextMatrix(2, 1), "");
    EXPECT_EQ(doc_->qv_gridPipe(1)->TextMatrix(0, 1), "Top-ft");
    EXPECT_EQ(doc_->QV_GridBackfill()->TextMatrix(1, 3), "");
    EXPECT_EQ(doc_->QV_GridLabels()->TextMatrix(4, 3), "");
    // With "Add/Edit List" as entry 0, nothing else is left in front of it.
    EXPECT_EQ(doc_->inputvalue(3)->itemText(0), "Add/Edit List");
}

TEST_F(DocumentTest, ClearDataCanKeepTheHeader)
{
    setText(doc_->inputvalue(1), "Harbour");
    doc_->textFigure()->setText("A-1");
    // Only the numbered header inputs are kept. The figure number is cleared in spite of the
    // argument.
    doc_->cleardata(true);
    EXPECT_EQ(doc_->inputvalue(1)->currentText(), "Harbour");
    EXPECT_EQ(doc_->textFigure()->text(), "");
}

TEST_F(DocumentTest, TabsShowOnePage)
{
    QWidget* pages[] = {doc_->QV_Grid1(), doc_->QV_Grid2(), doc_->QV_Grid3(), doc_->frameWell()};
    // Goes from the last tab to the first, because a tab bar reports a change only when the index
    // differs; starting with the tab already shown would test nothing.
    for (int tab : {3, 2, 1, 0}) {
        doc_->TabStrip1()->setCurrentIndex(tab);
        // The window is never shown here, so isVisible() would be false for all pages. isHidden()
        // tells whether a page itself was hidden.
        for (int page = 0; page < 4; ++page)
            EXPECT_EQ(!pages[page]->isHidden(), page == tab) << "tab " << tab << " page " << page;
    }
}

// Another input system asks whether the numbers are to be converted or were typed in
// it, and treats every number alike: Yes converts each with the unit written beside
// it, No keeps every number and every unit word, Cancel keeps the old system.
TEST_F(DocumentTest, AnotherInputSystemConvertsTheLogOrOnlyItsUnitsAsAnswered)
{
    // One answer to the question and the texts the log should hold after it. The same starting
    // values are used for all three answers.
    struct Case {
        ui::Answer answer;
        const char* system;  // the system the log ends in
        const char* groundwater;
        const char* bit;
        const char* elevation;
        const char* hammer;
        const char* top;
        const char* bottom;
        const char* sampleTop;
        const char* sampleLength;
        const char* casingDepth;
    };
    // With Yes, 5 ft becomes 5 x 0.3048 = 1.524 m, 8 in becomes 20.32 cm and 102 ft becomes
    // 31.0896, shown as 31.09. Bare numbers follow their field: the sample top 2.5 is feet and
    // gives 0.762, the sample length 18 is inches and gives 45.72. With No and Cancel the texts
    // are the same, and only the system tells them apart.
    const Case cases[] = {
        {ui::Answer::Cancel, "ft/in", "5 feet below surface", "8 inch bit", "102 feet",
         "140 lb hammer, 30 in drop, drilling", "10", "Bottom of Boring at 30 feet", "2.5", "18", "20"},
        {ui::Answer::No, "m/cm", "5 feet below surface", "8 inch bit", "102 feet", "140 lb hammer, 30 in drop, drilling",
         "10", "Bottom of Boring at 30 feet", "2.5", "18", "20"},
        {ui::Answer::Yes, "m/cm", "1.524 meters below surface", "20.32 centimeter bit", "31.09 meters",
         "63.503 kg hammer, 76.2 cm drop, drilling", "3.048", "Bottom of Boring at 9.144 meters", "0.762", "45.72",
         "6.096"},
    };
    for (const Case& c : cases) {
        // A new window for each answer, so the values start in feet and inches again.
        doc_ = newWindow();
        setText(doc_->inputvalue(8), "5 feet below surface");
        setText(doc_->inputvalue(11), "8 inch bit");
        setText(doc_->inputvalue(17), "102 feet");
        setText(doc_->inputvalue(18), "140 lb hammer, 30 in drop, drilling");
        fillRow(doc_->QV_Grid1(), 2, {"10", "", "", "", "", "Bottom of Boring at 30 feet"});
        fillRow(doc_->QV_Grid2(), 1, {"2.5", "SPT", "1", "18"});
        doc_->txtDepth(0)->setText("20");
        // Filling in the log may have marked it, so the mark is cleared for changeddata() below to
        // show what the answer did.
        doc_->modified(false);

        ui::ScriptedResponder responder;
        // The question is asked inside the handler, so its answer has to be waiting before the
        // call. The responder is new for each case, which lets prompts() count from zero.
        responder.answerMessage(c.answer);
        frmDocument::setComboText(doc_->comboInput(), "m/cm");
        doc_->comboInput_Click();
        ASSERT_EQ(responder.prompts().size(), 1u);
        EXPECT_EQ(responder.prompts()[0].title, "Input Units");
        EXPECT_TRUE(responder.prompts()[0].text.startsWith(
            "The numbers of this log were entered in feet and inches. Convert them to meters and centimeters?"));

        const bool metric = QString(c.system) == "m/cm";
        EXPECT_EQ(doc_->comboInput()->currentText(), c.system);
        EXPECT_EQ(doc_->inputvalue(8)->currentText(), c.groundwater);
        EXPECT_EQ(doc_->inputvalue(11)->currentText(), c.bit);
        EXPECT_EQ(doc_->inputvalue(17)->currentText(), c.elevation);
        EXPECT_EQ(doc_->inputvalue(18)->currentText(), c.hammer);
        EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(2, 1), c.top);
        EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(2, 6), c.bottom);
        EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(1, 1), c.sampleTop);
        EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(1, 4), c.sampleLength);
        EXPECT_EQ(doc_->txtDepth(0)->text(), c.casingDepth);
        EXPECT_EQ(doc_->units().inputDepthUnit, metric ? "meters" : "feet");
        // No marks the log as well, although no text changed, because the log is now read in
        // another system. Cancel leaves it unmarked.
        EXPECT_EQ(doc_->changeddata(), metric);
        // Every unit title and caption names the system the numbers are in now.
        const QString d = metric ? "m" : "ft";
        EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(0, 1), "Top (" + d + ")");
        EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(0, 4), metric ? "Length (cm)" : "Length (in)");
        EXPECT_EQ(doc_->QV_GridLabels()->TextMatrix(0, 1), "Top-" + d);
        EXPECT_EQ(doc_->QV_Grid3()->TextMatrix(0, 1), "Top of Image (" + d + " depth on log)");
        EXPECT_EQ(doc_->QV_Grid3()->TextMatrix(0, 4), "Scaled Length (" + d + " on log)");
        EXPECT_EQ(doc_->findChild<QLabel*>("lblDepthUnit(0)")->text(), "(" + d + ")");
    }
}

TEST_F(DocumentTest, AnEmptyLogChangesItsSystemWithoutAsking)
{
    doc_->cleardata();  // the first layer's top "0" is 0 in every unit
    ui::ScriptedResponder responder;  // no answer: a question would fail the test
    // The third entry repeats the second, so choosing the system already in use is covered too.
    for (const char* system : {"m/cm", "ft/in", "ft/in"}) {
        frmDocument::setComboText(doc_->comboInput(), system);
        doc_->comboInput_Click();
        EXPECT_EQ(doc_->units().inputDepthUnitShort, QString(system) == "m/cm" ? "m" : "ft");
        EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(1, 1), "0");
    }
    EXPECT_TRUE(responder.prompts().empty());
}

TEST_F(DocumentTest, ColumnsFitTheHeadingsOfTheUnitsShown)
{
    // The widths in feet are taken before any switch, as the reference to come back to. The log is
    // empty, so switching asks nothing and needs no responder.
    const QList<int> feet = columnWidths(*doc_);
    frmDocument::setComboText(doc_->comboInput(), "m/cm");
    doc_->comboInput_Click();
    const QList<int> metric = columnWidths(*doc_);
    EXPECT_NE(metric, feet);
    // Switching back and forth has to give exactly the same two sets of widths. Widths that only
    // ever grew, or added up, would differ on the second round.
    for (const char* shown : {"ft/in", "m/cm", "ft/in"}) {
        frmDocument::setComboText(doc_->comboInput(), shown);
        doc_->comboInput_Click();
        EXPECT_EQ(columnWidths(*doc_), QString(shown) == "m/cm" ? metric : feet) << shown;
    }
}

TEST_F(DocumentTest, ActivationAppliesUnitsWithoutRewritingOrMarking)
{
    setText(doc_->inputvalue(8), "5 feet below surface");
    // Only the combo's text is set and its handler is not called, as when a log that is already
    // metric has been read in. Activation then has to take over the units without treating this as
    // a change by the user.
    frmDocument::setComboText(doc_->comboInput(), "m/cm");
    doc_->Form_Activate();
    EXPECT_EQ(doc_->inputvalue(8)->currentText(), "5 feet below surface");
    EXPECT_EQ(doc_->units().inputDepthUnitShort, "m");
    // The factor is the number of feet in a meter.
    EXPECT_DOUBLE_EQ(doc_->units().depthFactor, 3.2808);
    EXPECT_FALSE(doc_->changeddata());
    EXPECT_EQ(doc_->Tag(), "1");
    EXPECT_EQ(activeDocument, doc_.get());
    EXPECT_EQ(main_.listedFiles.back(), "Document 1");

    // Activation must keep a mark that is already there, and the main window must be told again to
    // show the icon.
    doc_->modified(true);
    doc_->Form_Activate();
    EXPECT_TRUE(doc_->changeddata());
    EXPECT_EQ(main_.icons.back(), true);
}

// The units are each window's own: a window activated after another in other units
// leaves the first window's dialogs and printed copy in the first window's units.
TEST_F(DocumentTest, EachWindowOpensItsDialogsAndPrintsInItsOwnUnits)
{
    std::unique_ptr<frmDocument> metric = newWindow();
    for (QComboBox* box : {metric->comboInput(), metric->comboOutput()})
        frmDocument::setComboText(box, "m/cm");
    // The metric window is activated last, so any units shared between windows would now be
    // metric, and the first case would show them in the wrong window.
    doc_->Form_Activate();
    metric->Form_Activate();
    struct Case {
        frmDocument* window;
        QString atd, depthUnit;
    };
    const Case cases[] = {{doc_.get(), "ft ATD,", "feet"}, {metric.get(), "m ATD,", "meters"}};
    ui::ScriptedResponder responder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depthUnit.toStdString());
        // Runs while the dialog is open. It is closed with Cancel so that nothing is written back
        // to the header box.
        responder.answerDialog([&](QDialog& d) {
            EXPECT_EQ(d.findChild<QLabel*>("Label4")->text(), c.atd);
            d.findChild<QAbstractButton*>("cmdCancel")->click();
        });
        c.window->inputvalue_GotFocus(8);
        // Shows that the dialog did open. Otherwise the expectation inside the callback would
        // never have run and the test would pass for nothing.
        EXPECT_EQ(responder.pending(), 0);
        // The copy read for printing takes its units from the same window as the dialog.
        EXPECT_EQ(readLog(*c.window).units.outputDepthUnit, c.depthUnit);
    }
}

TEST_F(DocumentTest, TypingAndMouseChangesMarkTheLogModified)
{
    doc_->show();
    QTest::keyClicks(doc_->inputvalue(2)->lineEdit(), "x");
    EXPECT_TRUE(doc_->changeddata());
    EXPECT_EQ(main_.icons.back(), true);

    doc_->modified(false);
    QTest::keyClicks(doc_->comboInput()->lineEdit(), "z");  // discarded: no value changes
    EXPECT_FALSE(doc_->changeddata());
    EXPECT_EQ(doc_->comboInput()->currentText(), "ft/in");

    doc_->modified(false);
    // Picking a date writes it in words into header box 5 and counts as a change, although no key
    // was pressed.
    doc_->DTPicker1()->setDate(QDate(2007, 3, 5));
    EXPECT_EQ(doc_->inputvalue(5)->currentText(), "March 5, 2007");
    EXPECT_TRUE(doc_->changeddata());
}

// What the user types reaches the log from the window's own controls only: a
// character in a box or in a grid's open cell editor marks it modified; a key
// without text, or a character typed into another window, does not.
TEST_F(DocumentTest, OnlyCharactersTypedIntoTheWindowMarkItsLogModified)
{
    auto other = newWindow();
    other->setCaption("Document 2");
    // newWindow() made the second window active, so the first is put back as the active document
    // before typing starts.
    activeDocument = doc_.get();
    for (QWidget* window : {static_cast<QWidget*>(doc_.get()), static_cast<QWidget*>(other.get())}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    doc_->TabStrip1()->setCurrentIndex(doc_->TabStrip1()->count() - 1);  // the well
    QApplication::processEvents();

    // Opens the editor of the first data cell of a grid as a click does.
    auto cellEditor = [](QV_Grid* grid) -> QWidget* {
        // Row 0 holds the headings and column 0 the row numbers, so index (1, 1) is the first cell
        // with data. An item view takes its mouse clicks on the viewport, not on the view itself.
        auto* view = grid->findChild<QAbstractItemView*>();
        const QPoint cell = view->visualRect(view->model()->index(1, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        QApplication::processEvents();
        // Opening a cell gives the focus to its editor, which is how the test gets hold of a
        // widget that did not exist before the click.
        return QApplication::focusWidget();
    };
    // The target is a function and not a pointer, because a cell editor or a dialog comes into
    // being only when its case is run.
    struct Case {
        const char* what;
        std::function<QWidget*()> target;
        std::function<void(QWidget*)> keys;
        bool docModified;
    };
    // Each returns a function that sends its keys later: one types characters, the other presses a
    // key that may have no text.
    const auto type = [](const char* text) { return [text](QWidget* w) { QTest::keyClicks(w, text); }; };
    const auto press = [](Qt::Key key) { return [key](QWidget* w) { QTest::keyClick(w, key); }; };
    const Case cases[] = {
        {"a character in a well box", [&] { return doc_->txtXCoord(); }, type("7"), true},
        {"a character in a header box", [&] { return doc_->inputvalue(3)->lineEdit(); }, type("x"), true},
        {"a character in a grid's cell editor", [&] { return cellEditor(doc_->QV_GridBackfill()); }, type("3"),
         true},
        {"keys without text in a box", [&] { return doc_->txtXCoord(); }, press(Qt::Key_Left), false},
        {"a function key in a header box", [&] { return doc_->inputvalue(3)->lineEdit(); }, press(Qt::Key_F5),
         false},
        {"a character in another window", [&] { return other->inputvalue(3)->lineEdit(); }, type("x"), false},
        {"a character in a dialog the window owns",
         [&] {
             // The dialog is a child of the window in Qt's ownership, though it is a window of its
             // own. Typing into it must not count as typing into the log, and it is deleted with
             // its parent.
             auto* dialog = new QDialog(doc_.get());
             auto* box = new QLineEdit(dialog);
             dialog->show();
             return box;
         },
         type("x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc_->modified(false);
        QWidget* target = c.target();
        ASSERT_NE(target, nullptr);
        // Keys go to a box as a user would type them, so the box's window is made active and the
        // box focused, and those events are handled before the first key.
        target->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        c.keys(target);
        QApplication::processEvents();
        EXPECT_EQ(doc_->changeddata(), c.docModified);
    }
    // The character typed in the sixth case did reach the other window and marked that one, so the
    // false result for the first window is not due to a lost key.
    EXPECT_TRUE(other->changeddata());
}

// Converted into the other system and back, every value is the text typed: the
// fractions, marks and trailing zeros it was typed with included. A text whose numbers
// cannot all be converted for sure stays as typed and is named once.
TEST_F(DocumentTest, ConvertingThereAndBackGivesEveryTextAsTyped)
{
    // The texts are chosen for what a plain conversion of numbers would lose: "12.0" and "61.50"
    // end in zeros, 3-1/4 is a fraction, 1,212.5 has a thousands comma and 30" has a mark for its
    // unit.
    const std::pair<int, QString> header[] = {{8, "14.5 ft ATD, 12.0 ft after 24 hours"},
                                              {11, "3-1/4 in tricone bit"},
                                              {16, "61.50"},
                                              {17, "1,212.5"},
                                              {18, "140 lb, 30\" drop, rope & cathead"}};
    for (const auto& [index, text] : header)
        setText(doc_->inputvalue(index), text);
    // In "5 and 6 ft" only the 6 has a unit beside it, so the 5 cannot be converted for sure and
    // the whole text has to stay.
    const QStringList layer{"10.0", "", "12.25", "", "", "Silty sand, runs at 5 and 6 ft"};
    fillRow(doc_->QV_Grid1(), 2, layer);
    fillRow(doc_->QV_Grid2(), 1, {"2.50", "SPT", "1", "18"});
    doc_->txtOffsetDepth()->setText("3");
    for (const char* system : {"m/cm", "ft/in"}) {
        const bool toMetric = QString(system) == "m/cm";
        ui::ScriptedResponder responder;
        // Two answers are queued on the way to metric, for the question and for the message about
        // the text left as typed. On the way back only the question comes, since that text has
        // been named already.
        responder.answerMessage(ui::Answer::Yes);
        if (toMetric)
            responder.answerMessage(ui::Answer::Ok);  // the text left as typed (in feet, and said so)
        frmDocument::setComboText(doc_->comboInput(), system);
        doc_->comboInput_Click();
        ASSERT_EQ(responder.messageTexts().size(), toMetric ? 2u : 1u) << system;
        if (toMetric) {
            EXPECT_TRUE(responder.messageTexts()[1].contains(
                "Layer 2, \"Material Description\": \"Silty sand, runs at 5 and 6 ft\""))
                << responder.messageTexts()[1].toStdString();
            // 3-1/4 in is 3.25 x 2.54 = 8.255 cm, and the words after the number are untouched.
            // "10.0" ft becomes 3.048.
            EXPECT_EQ(doc_->inputvalue(11)->currentText(), "8.255 cm tricone bit");
            EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(2, 1), "3.048");
        }
    }
    // Compared as texts and not as numbers, so "61.5" in place of "61.50" would fail.
    for (const auto& [index, text] : header)
        EXPECT_EQ(doc_->inputvalue(index)->currentText(), text) << index;
    for (int i = 0; i < layer.size(); ++i)
        EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(2, i + 1), layer[i]) << i;
    EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(1, 1), "2.50");
    EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(1, 4), "18");
    EXPECT_EQ(doc_->txtOffsetDepth()->text(), "3");
}

// After the message about a well cell that holds no depth, the keyboard is back in
// that cell, for the depth to be put right.
TEST_F(DocumentTest, AfterTheMessageAboutAWellDepthTheKeyboardIsBackInItsCell)
{
    doc_->show();
    doc_->activateWindow();
    // Without an active window there is no focus widget, and the keys below would have nowhere to
    // go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc_.get()));
    doc_->TabStrip1()->setCurrentIndex(doc_->TabStrip1()->count() - 1);  // the well
    QApplication::processEvents();
    QV_Grid* backfill = doc_->QV_GridBackfill();
    auto* cells = backfill->findChild<QAbstractItemView*>();
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cells->visualRect(cells->model()->index(2, 1)).center());
    // "ten" is not a depth, but typing it raises nothing yet; the check comes when the cell is
    // left.
    QTest::keyClicks(QApplication::focusWidget(), "ten");
    ui::ScriptedResponder responder;
    responder.answerMessage(ui::Answer::Ok);
    // Tab leaves the cell and so brings up the message, whose answer was queued just before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(responder.messageTexts().size(), 1u);
    EXPECT_TRUE(responder.messageTexts()[0].contains("Backfill")) << responder.messageTexts()[0].toStdString();
    // The grid's current cell is again the one that was left, not the next one Tab would go to.
    EXPECT_EQ(backfill->Row(), 2);
    EXPECT_EQ(backfill->Col(), 1);
    // The focus has to be in an open editor inside this grid, with the faulty text still there to
    // be changed.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(backfill->isAncestorOf(editor));
    EXPECT_EQ(editor->text(), "ten");

    // The user who leaves it as it is, to mend it later, moves on without the message again.
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cells->visualRect(cells->model()->index(3, 2)).center());
    QApplication::processEvents();
    // Still one message, and the new cell is the current one. The text "ten" stays in the grid, so
    // leaving it is allowed after the first warning.
    EXPECT_EQ(responder.messageTexts().size(), 1u);
    EXPECT_EQ(backfill->Row(), 3);
    EXPECT_EQ(backfill->Col(), 2);
    EXPECT_EQ(backfill->TextMatrix(2, 1), "ten");
}

// A log is modified only when a value changes: Tab, Enter and the arrows, a list's
// entry chosen again, a record grid walked, a cell passed through, change none.
TEST_F(DocumentTest, KeysAndChoicesThatChangeNoValueLeaveTheLogUnmodified)
{
    doc_->show();
    doc_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc_.get()));
    QComboBox* name = doc_->inputvalue(4);
    // Inserting twice at the front gives the order B-3, B-4, so B-3 is entry 0 and B-4 entry 1.
    name->insertItem(0, "B-4");
    name->insertItem(0, "B-3");
    setText(name, "B-3");
    doc_->TabStrip1()->setCurrentIndex(doc_->TabStrip1()->count() - 1);  // the well
    QApplication::processEvents();
    QV_Grid* backfill = doc_->QV_GridBackfill();
    backfill->TextMatrix(1, 1, "2");
    auto* cells = backfill->findChild<QAbstractItemView*>();
    // Opens a cell's editor with a click; the events are handled before returning, so the editor
    // has the focus when the keys are sent.
    const auto openCell = [&](int row, int col) {
        QTest::mouseClick(cells->viewport(), Qt::LeftButton, {},
                          cells->visualRect(cells->model()->index(row, col)).center());
        QApplication::processEvents();
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        bool modified;
    };
    // The cases share one window and run in order. The two that do change a value stand last in
    // their control's turn, so the earlier ones still find B-3 in the box and 2 in the cell.
    const Case cases[] = {
        {"Tab out of a header box holding a list entry", [&] { name->setFocus(); QTest::keyClick(name, Qt::Key_Tab); }, false},
        {"Enter in it", [&] { name->setFocus(); QTest::keyClick(name->lineEdit(), Qt::Key_Return); }, false},
        {"the arrows in it", [&] { name->setFocus(); QTest::keyClick(name->lineEdit(), Qt::Key_Down); }, false},
        {"its entry chosen again",
         [&] {
             name->setFocus();
             name->setCurrentIndex(0);
             // Setting the index from code does not emit activated(), which Qt sends only for a
             // choice by the user, so the test emits it itself.
             emit name->activated(0);
         },
         false},
        {"the arrows in the layer grid", [&] { doc_->QV_Grid1()->setFocus(); QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }, false},
        {"Tab through a well cell", [&] { openCell(1, 1); QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, false},
        {"another entry chosen",
         [&] {
             name->setFocus();
             name->setCurrentIndex(1);
             emit name->activated(1);
         },
         true},
        {"a character typed into a well cell", [&] { openCell(1, 1); QTest::keyClicks(QApplication::focusWidget(), "5"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc_->modified(false);
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(doc_->changeddata(), c.modified);
    }
    EXPECT_EQ(name->currentText(), "B-4");
    // The 5 replaced the 2 instead of joining it, so a cell opened by a click takes typing over
    // its old value.
    EXPECT_EQ(backfill->TextMatrix(1, 1), "5");
}

TEST_F(DocumentTest, FontOverridesResetOnlyWhenThereAreAnyAndTheUserAgrees)
{
    ui::ScriptedResponder responder;
    // "default" in any case is not an override, so with nothing else in the font columns there is
    // no question.
    doc_->QV_Grid1()->TextMatrix(2, 7, "default");
    doc_->cmbFontDefault_Click();
    EXPECT_TRUE(responder.prompts().empty());

    // One real override is enough to bring up the question. The other two cells show what happens
    // to the rest once the user agrees.
    doc_->QV_Grid1()->TextMatrix(3, 7, "12");
    doc_->QV_GridLabels()->TextMatrix(1, 4, "DEFAULT");
    doc_->QV_Grid2()->TextMatrix(1, 17, "   ");
    responder.answerMessage(ui::Answer::Yes);
    doc_->cmbFontDefault_Click();
    ASSERT_EQ(responder.prompts().size(), 1u);
    EXPECT_EQ(responder.prompts()[0].text, "Would you like to use this value for ALL font size overrides?");
    EXPECT_EQ(responder.prompts()[0].title, "Font Size Override");
    // The box stands at "Default", so that is what is written. "DEFAULT" is rewritten in the usual
    // spelling, while a cell of blanks counts as empty and is left alone.
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(3, 7), "Default");
    EXPECT_EQ(doc_->QV_GridLabels()->TextMatrix(1, 4), "Default");
    EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(1, 17), "   ");
    EXPECT_TRUE(doc_->changeddata());
}

TEST_F(DocumentTest, AutoBoxesHideTheirInputsAndPipesTheirControls)
{
    // Checking the box hides the input but does not clear it: the text set meanwhile is there when
    // the box is unchecked again.
    frmDocument::setCheckValue(doc_->checkDepth(), 1);
    setText(doc_->inputvalue(16), "30 ft");
    EXPECT_TRUE(doc_->inputvalue(16)->isHidden());
    frmDocument::setCheckValue(doc_->checkDepth(), 0);
    EXPECT_FALSE(doc_->inputvalue(16)->isHidden());
    EXPECT_EQ(doc_->inputvalue(16)->currentText(), "30 ft");

    frmDocument::setCheckValue(doc_->checkPipe(0), 1);
    frmDocument::setCheckValue(doc_->checkPipe(1), 1);
    EXPECT_FALSE(doc_->txtCasing(1)->isHidden());
    EXPECT_FALSE(doc_->chkDoubleCasing()->isHidden());
    EXPECT_FALSE(doc_->txtOffsetDepth()->isHidden());
    // The second pipe depends on the first. Taking away pipe 1 also unchecks pipe 2 and hides the
    // controls of both, together with those for the well as a whole.
    frmDocument::setCheckValue(doc_->checkPipe(0), 0);
    EXPECT_EQ(frmDocument::checkValue(doc_->checkPipe(1)), 0);
    // The list type is spelled out because line edits and check boxes have no common pointer type
    // that the compiler would deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{doc_->txtCasing(1), doc_->checkPipe(1), doc_->checkWellBox(),
                                                      doc_->txtOffsetDepth(), doc_->txtStickupProtector(),
                                                      doc_->txtCasing(0), doc_->chkDoubleCasing()})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
}

TEST_F(DocumentTest, TopOfCasingLabelIsAddedOnce)
{
    // The label's depth is the surface elevation less the casing elevation: 100 - 102.5 = -2.5,
    // which is above the ground.
    setText(doc_->inputvalue(17), "100");
    doc_->QV_GridLabels()->TextMatrix(1, 3, "user label");
    // An older casing label further down must be removed when the new one is put in, so that only
    // one remains.
    doc_->QV_GridLabels()->TextMatrix(5, 3, "TOC 90 ft");
    doc_->txtCasing(0)->setText("102.5");
    // Three events that each refresh the label run one after another. A label added on each would
    // show up in the count below.
    doc_->txtCasing_LostFocus(0);
    doc_->txtCasing_LostFocus(0);
    doc_->inputvalue_LostFocus(17);

    QV_Grid* labels = doc_->QV_GridLabels();
    EXPECT_EQ(labels->TextMatrix(1, 1), "-2.5");
    EXPECT_EQ(labels->TextMatrix(1, 2), "Pipe 1");
    EXPECT_EQ(labels->TextMatrix(1, 3), "TOC 102.5 ft");
    // The new label goes in at row 1 and moves the user's own label down without losing it. The
    // grid still has 100 rows, so rows are not added for good.
    EXPECT_EQ(labels->TextMatrix(2, 3), "user label");
    int tocRows = 0;
    for (int row = 1; row < labels->Rows(); ++row)
        tocRows += labels->TextMatrix(row, 3).startsWith("TOC");
    EXPECT_EQ(tocRows, 1);
    EXPECT_EQ(labels->Rows(), 100);

    frmDocument::setComboText(doc_->comboInput(), "m/cm");
    // The label takes its unit from the system in use when it is refreshed; the number itself is
    // kept.
    doc_->txtCasing_LostFocus(0);
    EXPECT_EQ(labels->TextMatrix(1, 3), "TOC 102.5 m");
}

TEST_F(DocumentTest, CasingWithoutSurfaceElevationAsksForIt)
{
    ui::ScriptedResponder responder;
    // Leaving the elevation box is no reason to ask while neither pipe has a casing elevation.
    doc_->inputvalue_LostFocus(17);  // no casing: nothing asked
    EXPECT_TRUE(responder.prompts().empty());

    doc_->txtCasing(1)->setText("12");
    responder.answerMessage(ui::Answer::Ok);
    doc_->txtCasing_LostFocus(1);
    ASSERT_EQ(responder.messageTexts(), QStringList{"Please make sure to input the surface elevation."});
    // The label is added even though the surface elevation is missing. It is placed at -13, not at
    // the -12 that a surface elevation of 0 would give.
    EXPECT_EQ(doc_->QV_GridLabels()->TextMatrix(1, 3), "TOC 12 ft");
    EXPECT_EQ(doc_->QV_GridLabels()->TextMatrix(1, 1), "-13");
}

TEST_F(DocumentTest, TypingIntoCasingClearsTheStickup)
{
    doc_->show();
    // Casing elevation and stickup height are two ways to give the same thing, so typing one drops
    // the other for the same pipe. Real keys are sent because setText() is not typing.
    doc_->txtStickup(1)->setText("2.5");
    QTest::keyClicks(doc_->txtCasing(1), "1");
    EXPECT_EQ(doc_->txtStickup(1)->text(), "");
}

TEST_F(DocumentTest, LogOffsetRefusesTheDecimalPoint)
{
    doc_->show();
    ui::ScriptedResponder responder;
    responder.answerMessage(ui::Answer::Ok);
    // Only the point is refused, with one message; the digits before and after it are taken, so
    // 12.5 ends as 125.
    QTest::keyClicks(doc_->txtOffsetDepth(), "12.5");
    EXPECT_EQ(doc_->txtOffsetDepth()->text(), "125");
    EXPECT_EQ(responder.messageTexts(), QStringList{"The log offset must be an integer."});

    responder.answerMessage(ui::Answer::Ok);
    doc_->txtOffsetDepth()->selectAll();
    // Inserted text arrives as a whole, so it is refused as a whole, and the 125 that was selected
    // to be replaced comes back.
    doc_->txtOffsetDepth()->insert("3.75");  // as a paste
    EXPECT_EQ(doc_->txtOffsetDepth()->text(), "125");
}

TEST_F(DocumentTest, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    ui::ScriptedResponder responder;
    doc_->modified(true);
    responder.answerMessage(ui::Answer::Cancel);
    // The result says whether the window may close. Cancel keeps the window and its mark, and the
    // defaults file is not written.
    EXPECT_FALSE(doc_->Form_QueryUnload());
    EXPECT_TRUE(doc_->changeddata());
    EXPECT_FALSE(QFile::exists(file("defaults.ini")));
    ASSERT_EQ(responder.prompts().size(), 1u);
    EXPECT_EQ(responder.prompts()[0].text, "Save changed data (Document 1)?");
    EXPECT_EQ(responder.prompts()[0].title, "Unsaved Data");

    responder.answerMessage(ui::Answer::No);
    // No lets the window close without saving. The mark is dropped, and the defaults file is
    // written at this point.
    EXPECT_TRUE(doc_->Form_QueryUnload());
    EXPECT_FALSE(doc_->changeddata());
    EXPECT_TRUE(QFile::exists(file("defaults.ini")));

    // A save that did not happen keeps the window open.
    doc_->modified(true);
    // The fake main window now reports that saving failed, as when the user gives up in the middle
    // of it. The log must keep its mark, or the changes could be lost on the next attempt to
    // close.
    main_.saveResult = false;
    responder.answerMessage(ui::Answer::Yes);
    EXPECT_FALSE(doc_->Form_QueryUnload());
    EXPECT_TRUE(doc_->changeddata());
}

TEST_F(DocumentTest, UpdateTemplateRetitlesAndRekeysUserMaterials)
{
    // Gives the first user material an earlier name, so a log that still uses "Limestone" can be
    // matched with it and turned into "User 1".
    soilClassesBeforeTemplate()[21] = "Limestone";
    // Soil types before and after the update. The match depends on case, so "sandstone" is not
    // taken for "Sandstone", and a class that is not a user material, such as SM, stays.
    const std::pair<const char*, const char*> soils[] = {{"Sandstone", "User 1"}, {"Siltstone", "User 2"},
                                                         {"Claystone", "User 3"}, {"Limestone", "User 1"},
                                                         {"sandstone", "sandstone"}, {"SM", "SM"}};
    int row = 1;
    for (const auto& [before, after] : soils)
        doc_->QV_Grid1()->TextMatrix(row++, 4, before);
    // Lab captions count from 1 and the lab columns start at grid column 7, so caption 3 is the
    // heading of column 9. Column 8 has no caption and shows "n/a".
    currentTemplate().labCaptions[3] = "Moisture";
    doc_->updatetemplate();
    row = 1;
    for (const auto& [before, after] : soils)
        EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(row++, 4), after) << before;
    EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(0, 9), "Moisture  ");
    EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(0, 8), "n/a    ");
    EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(0, 14), "Remarks  ");
    EXPECT_TRUE(doc_->changeddata());
}

TEST_F(DocumentTest, NewWindowTakesTheCurrentTemplatesCaptions)
{
    // write() only opens the file and makes no folders, so this one has to exist first.
    QDir(home_.path()).mkdir("templates");
    // The index is given with blanks around it and must still be read as 2. The two lab columns
    // differ in "Yes" and "yes", and only the first spelling switches a column on.
    write("templates/Standard.tpl",
          "<Template Version=\"2.9\"><Screen><ScreenCaption Index=\" 2 \" Caption=\"Site:\"/></Screen>"
          "<Print><LogFont TextSize=\"8\"/><Column Type=\"lab\" ID=\"1\" Enabled=\"Yes\" ScreenLabel=\"Moisture\"/>"
          "<Column Type=\"lab\" ID=\"2\" Enabled=\"yes\" ScreenLabel=\"Density\"/></Print></Template>");
    main_.templateName = "Standard";
    auto window = newWindow();
    EXPECT_EQ(window->inputlabel(2)->text(), "Site:");
    // A label the template does not mention keeps its standard caption.
    EXPECT_EQ(window->inputlabel(3)->text(), "Project Number:");
    EXPECT_EQ(window->QV_Grid2()->TextMatrix(0, 7), "Moisture  ");
    EXPECT_EQ(window->QV_Grid2()->TextMatrix(0, 8), "n/a    ");
    EXPECT_EQ(currentTemplate().logTextSize, 8);

    // With no template chosen, a new window selects the node "Standard". It is the fourth text in
    // the fake's list, and nodes count from 1.
    main_.templateName.clear();
    auto untitled = newWindow();
    EXPECT_EQ(main_.selectedTemplate, 4);
}

TEST_F(DocumentTest, ResizingPlacesTheControls)
{
    // 21000 x 10500 twips: wide enough for the figure block in its designed share.
    doc_->resize(1400, 700);
    doc_->show();
    // The controls are placed in response to the resize, so its events have to be handled before
    // anything is measured.
    QApplication::processEvents();
    // Widgets are measured in pixels of 15 twips, so one pixel is allowed for rounding. 21000 -
    // 120 leaves 20880 twips, of which Frame1 gets about 12880, or 859 pixels.
    EXPECT_NEAR(doc_->findChild<QWidget*>("Frame1")->width(), 20880.0 * 7365 / 11940 / 15, 1);
    EXPECT_NEAR(doc_->findChild<QWidget*>("Frame3")->width(), 20880 / 15.0, 1);
    EXPECT_NEAR(doc_->QV_Grid1()->height(), (10500 - 4200 - 400) / 15.0, 1);
    EXPECT_EQ(captionOf(doc_->findChild<QWidget*>("lblXCoord")), "X-Coord");
    // layout() keeps the unrounded twips, which is why the tolerance can be so much smaller here.
    EXPECT_NEAR(doc_->layout().at("Frame1").width, 20880.0 * 7365 / 11940, 1e-6);

    // Below what its controls need the window keeps its size and scrolls them, laid
    // out at the least size that shows them whole.
    const auto* area = doc_->findChild<QScrollArea*>("documentScroll");
    const QWidget* canvas = doc_->findChild<QWidget*>("documentCanvas");
    // 620 x 600 pixels are 9300 x 9000 twips, above the fixed minimum but still too narrow for
    // what the controls need. 300 x 300 is below both.
    for (const QSize size : {QSize(620, 600), QSize(300, 300)}) {
        doc_->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(doc_->size(), size);
        EXPECT_EQ(canvas->width(), doc_->sizeHint().width());
        EXPECT_GE(canvas->height(), doc_->sizeHint().height());
        // Turning twips into whole pixels can lose up to one pixel, so 15 twips are allowed.
        EXPECT_GE(canvas->width() * 15, 8600 - 15);
        EXPECT_GE(canvas->height() * 15, 8500 - 15);
        EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
        // The vertical bar is tied to the canvas being higher than what is left to show it, since
        // not both sizes need it.
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), canvas->height() > area->viewport()->height());
        for (const char* name : {"lblFigure", "lblXCoord", "lblInputUnits", "lblOutputUnits"}) {
            const auto* label = doc_->findChild<QLabel*>(name);
            // Even at the least size the captions are not cut off.
            EXPECT_GE(label->width(), label->sizeHint().width()) << name;
        }
        // The boxes must have room for a long month with its year.
        EXPECT_GE(doc_->txtXCoord()->width(), doc_->fontMetrics().horizontalAdvance("September 2024"));
    }
}
