// Rows of the layer, sample and image grids edited in their record dialogs: which
// row a click opens, what each button does to the grid, and what a row looks like
// after it went through its dialog.
#include "DocumentFixture.h"
#include "core/TemplateState.h"

#include "dialogs/RecordDialog.h"
#include "core/Units.h"
#include "render/PrintValues.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest/QTest>

#include <algorithm>

using namespace stratik;

namespace {

// Drives the layer, sample and image grids through clicks and keys on the real document window,
// then reads the grid cells back to see what the dialogs stored. Most tests fill rows with
// fillRow, then call open(), which queues a script on the responder and clicks a row; the script
// works the dialog's boxes and buttons and ends it with cmdDone. The script must be queued before
// the click, because the click is what brings up the dialog. Print values and the current template
// are shared beyond one test, so the print values are reset on both sides of the fixture.
class RecordRowsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        resetPrintValues();
        DocumentTest::SetUp();
        doc_->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // A popup can still be open here, for example after a failed ASSERT left a script early.
        // It is closed while the document's widgets still exist.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        DocumentTest::TearDown();
        resetPrintValues();
    }

    // Releases button over row of grid as the user does, the dialog answering with script.
    void clickRow(QV_Grid* grid, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // The grid is shown on its tab.
        const int tab = grid == doc_->QV_Grid1() ? 0 : grid == doc_->QV_Grid2() ? 1 : 2;
        // A view on a tab that is not current is not visible and cannot be clicked, so the tab is
        // switched first. A grid other than the layer or sample grid counts as the image grid.
        doc_->TabStrip1()->setCurrentIndex(tab);
        QApplication::processEvents();
        auto* view = grid->findChild<QAbstractItemView*>("MSFlexGrid1");
        // A failed ASSERT returns from this helper only, not from the test. open() still notices,
        // because the script it queued is then left pending.
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        const QModelIndex cell = view->model()->index(row, 1);
        // The row has to be scrolled into view before its rectangle is taken: visualRect of a row
        // outside the viewport lies outside it too, and the click would miss.
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), button, {}, view->visualRect(cell).center());
        QApplication::processEvents();
    }
    // Opens the dialog of grid on row (by a click) and runs script on it.
    void open(QV_Grid* grid, int row, std::function<void(RecordDialog&)> script)
    {
        // The script is captured by value, so the queued answer keeps its own copy. If the dialog
        // is not a RecordDialog, the ASSERT ends the lambda and the script does not run.
        responder_.answerDialog([script](QDialog& d) {
            auto* record = qobject_cast<RecordDialog*>(&d);
            ASSERT_NE(record, nullptr);
            script(*record);
        });
        clickRow(grid, row);
        // A script still pending means the click opened no dialog. Without this check the
        // expectations inside the script would be skipped unnoticed, and the script would stay
        // queued for a later dialog.
        EXPECT_EQ(responder_.pending(), 0);
    }
    template <class T>
    static T* child(QDialog& d, const QString& name)
    {
        T* w = d.findChild<T*>(name);
        // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value. A
        // missing widget is reported by name and null is returned.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // click() triggers the button directly, without needing its position or the focus, but does
    // nothing on a disabled button.
    static void press(QDialog& d, const char* name) { child<QPushButton>(d, name)->click(); }

    ui::ScriptedResponder responder_;
};

// Cells are listed from column 1 on, so list index i is grid column i + 1: top, boundary, bottom,
// soil type, consistency, description and font size. "SM" at index 3 is column 4.
const QStringList kLayer1{"0", "Known (-----)", "", "SM", "dense", "Silty sand", "9"};
const QStringList kLayer2{"5", "Inferred (-- --)", "", "CL", "stiff", "Lean clay", "Default"};
const QStringList kLayer3{"12", "Thin Layer (Bracket)", "14", "GW", "", "Gravel", "10"};

TEST_F(RecordRowsTest, AClickOpensTheRowOrTheFirstBlankOneAndNothingElse)
{
    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, kLayer1);
    fillRow(layers, 2, kLayer2);
    fillRow(layers, 3, kLayer3);
    struct Case { QV_Grid* grid; int clicked, opened; };
    QV_Grid* images = doc_->QV_Grid3();
    // Row 0 holds the titles, so four rows leave three for records. Only row 1 gets a top, which
    // makes row 3 a blank row below another blank one.
    images->Rows(4);
    images->TextMatrix(1, 1, "2");
    const Case cases[] = {
        {layers, 10, 4}, {layers, 2, 2}, {layers, 4, 4},
        {doc_->QV_Grid2(), 3, 1},  // an empty sample grid opens its first row
        {images, 3, 2},            // the image grid steps back over one blank row only
        {images, 1, 1},
    };
    for (const Case& c : cases) {
        // Stays -1 if the script does not run, which matches no expected row. For layers, rows 1
        // to 3 are filled, so a click on row 10 must open row 4.
        int opened = -1;
        open(c.grid, c.clicked, [&](RecordDialog& d) {
            opened = d.recordnumber;
            press(d, "cmdDone");
        });
        EXPECT_EQ(opened, c.opened) << c.clicked;
    }
    // The title row and the right button open nothing.
    clickRow(layers, 0);
    clickRow(layers, 2, Qt::RightButton);
    // No answer is queued for the last two clicks. A dialog opened by either of them would add a
    // prompt to the one per case.
    EXPECT_EQ(responder_.prompts().size(), std::size(cases));
}

TEST_F(RecordRowsTest, RowsComeBackCellForCellAndOnlyAChangedRowMarksTheLogModified)
{
    // The type stored in the sample row must be among the template's sampler symbols; otherwise
    // opening the row brings up the warning about changed sampler types.
    currentTemplate().samplerSymbols[1] = "SPT";
    const QStringList sample{"2.5", "SPT", "S-1", "18", "5-7-9", "medium dense", "12", "105", "", "", "", "", "LL=30",
                             "seepage", "Left 1/2", "0.5", "8"};
    const QStringList image{"3", "Remarks", "Center", "2", "/data/core.jpg"};
    struct Case { QV_Grid* grid; QStringList row; const char* box; int column; };
    const Case cases[] = {{doc_->QV_Grid1(), kLayer1, "txtConsistency", 5},
                          {doc_->QV_Grid2(), sample, "txtTop", 1},
                          {doc_->QV_Grid3(), image, "txtTop", 1}};
    for (const Case& c : cases) {
        fillRow(c.grid, 1, c.row);
        // Cleared after the row is filled, so that only the dialog can set it again. The first
        // pass returns the row untouched and must leave the flag off; the second changes one box
        // and must turn it on. The layer case edits the consistency because the top of the first
        // layer is held at 0.
        doc_->modified(false);
        open(c.grid, 1, [](RecordDialog& d) { press(d, "cmdDone"); });
        EXPECT_EQ(rowOf(c.grid, 1, c.row.size()), c.row);
        EXPECT_FALSE(doc_->changeddata()) << c.grid->objectName().toStdString();
        open(c.grid, 1, [&](RecordDialog& d) {
            child<QLineEdit>(d, c.box)->setText("4.5");
            press(d, "cmdDone");
        });
        EXPECT_EQ(c.grid->TextMatrix(1, c.column), "4.5");
        EXPECT_TRUE(doc_->changeddata()) << c.grid->objectName().toStdString();
    }
    EXPECT_TRUE(responder_.messageTexts().isEmpty());
}

TEST_F(RecordRowsTest, StoredTextsComeBackAsStoredUnlessTheUserChangesThem)
{
    currentTemplate().legendSymbols[0] = "";  // a legend without "Asphalt"
    currentTemplate().samplerSymbols[1] = "SPT";
    // col is a grid column counted from 1, while the index given to with() counts from 0:
    // with(layer, 1, ...) changes what column 2 holds. A null option means that only the untouched
    // pass is run.
    struct Case { QV_Grid* grid; QStringList stored; int col; const char* option; QString picked; };
    QStringList layer = kLayer1;
    // Takes the row by value, so each case gets its own changed copy and the base row stays as it
    // is for the next one.
    auto with = [](QStringList row, int i, const QString& v) { row[i] = v; return row; };
    const QStringList sample{"2.5", "SPT", "", "", "", "", "", "", "", "", "", "", "", "", "Normal", "", "Default"};
    const QStringList image{"3", "Remarks", "Left", "2", "/data/core.jpg"};
    // Untouched, each row comes back as stored; the option clicked writes its own text.
    const Case cases[] = {
        {doc_->QV_Grid1(), with(layer, 1, "Known (---)"), 2, "optBoundary(1)", "Inferred (-- --)"},
        {doc_->QV_Grid1(), with(layer, 6, ""), 7, nullptr, ""},
        {doc_->QV_Grid1(), with(layer, 3, "user 2"), 4, "optMaterial(5)", currentTemplate().legendSymbols[5]},
        {doc_->QV_Grid1(), with(layer, 3, "Asphalt"), 4, nullptr, ""},
        {doc_->QV_Grid2(), with(sample, 14, "Lef"), 15, "optPosition(2)", "Right 1/2"},
        {doc_->QV_Grid2(), with(sample, 14, "Center"), 15, "optPosition(1)", "Left 1/2"},
        {doc_->QV_Grid2(), with(sample, 16, ""), 17, nullptr, ""},
        {doc_->QV_Grid3(), with(image, 2, "center"), 3, "optJustify(2)", "Right"},
    };
    for (const Case& c : cases) {
        fillRow(c.grid, 1, c.stored);
        // Texts such as "Known (---)", "Lef" or an empty font size differ from what the dialog
        // itself writes. They must survive being shown and stored again, and only a click on an
        // option may replace them.
        open(c.grid, 1, [](RecordDialog& d) { press(d, "cmdDone"); });
        EXPECT_EQ(rowOf(c.grid, 1, c.stored.size()), c.stored);
        if (!c.option)
            continue;
        open(c.grid, 1, [&c](RecordDialog& d) {
            // Clicked near the top left corner, by the indicator. Qt accepts a press on a radio
            // button only over its indicator and label, which the centre of a wide button can
            // miss.
            QTest::mouseClick(child<QRadioButton>(d, c.option), Qt::LeftButton, {}, QPoint(6, 6));
            press(d, "cmdDone");
        });
        EXPECT_EQ(c.grid->TextMatrix(1, c.col), c.picked) << c.stored.join('|').toStdString();
    }
}

TEST_F(RecordRowsTest, ThinLayerBottomAboveTheTopBecomesTheTop)
{
    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, kLayer1);
    struct Case { QString top, bottom, type, written; };
    // A bottom of 9.5 under a top of 12 lies above it, so 12 is written; 10 under a top of 9 is
    // kept. The last case has the same depths as the first but another boundary type, and its 9.5
    // is kept, so the rule holds for thin layers only.
    const Case cases[] = {{"12", "9.5", "Thin Layer (Bracket)", "12"},
                          {"9", "10", "Thin Layer (Bracket)", "10"},
                          {"12", "9.5", "Known (-----)", "9.5"}};
    for (const Case& c : cases) {
        fillRow(layers, 2, {c.top, c.type, c.bottom, "SM"});
        open(layers, 2, [](RecordDialog& d) { press(d, "cmdDone"); });
        EXPECT_EQ(layers->TextMatrix(2, 3), c.written);
    }
}

TEST_F(RecordRowsTest, TheFirstLayerStartsAtZero)
{
    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, kLayer1);
    fillRow(layers, 2, kLayer2);
    for (int row : {1, 2}) {
        open(layers, row, [&](RecordDialog& d) {
            auto* top = child<QLineEdit>(d, "txtTop");
            top->clear();
            if (row == 1)
                responder_.answerMessage(ui::Answer::Ok);
            // The message comes up while this key is handled, so its answer has to be queued just
            // before. On row 1 the typed 5 is back to 0 once the key is done; on row 2 it stays
            // and needs no answer.
            QTest::keyClicks(top, "5");
            EXPECT_EQ(top->text(), row == 1 ? "0" : "5");
            press(d, "cmdDone");
        });
    }
    // Compares the whole list, so a second message, or one raised for row 2, fails as well.
    EXPECT_EQ(responder_.messageTexts(), QStringList{"The first record must start at a depth of 0 feet."});
    EXPECT_EQ(layers->TextMatrix(1, 1), "0");
    EXPECT_EQ(layers->TextMatrix(2, 1), "5");
}

TEST_F(RecordRowsTest, BottomOfBoringFillsTheDescriptionInTheInputUnit)
{
    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, kLayer1);
    fillRow(layers, 2, {"42.5", "Known (-----)", "", "SM", "", "Sand"});
    struct Case { QString system, description; };
    const Case cases[] = {{kImperialUnits, "Bottom of Boring at 42.5 feet bgs"},
                          {kMetricUnits, "Bottom of Boring at 42.5 meters bgs"}};
    // The second pass opens the row the first one already turned into a bottom. Choosing the
    // option again must rewrite the description in the new unit, with the number 42.5 left
    // unconverted.
    for (const Case& c : cases) {
        frmDocument::setComboText(doc_->comboInput(), c.system);
        open(layers, 2, [](RecordDialog& d) {
            child<QRadioButton>(d, "optBoundary(6)")->click();
            press(d, "cmdDone");
        });
        EXPECT_EQ(layers->TextMatrix(2, 2), "Bottom (-----)");
        EXPECT_EQ(layers->TextMatrix(2, 4), "None");
        EXPECT_EQ(layers->TextMatrix(2, 6), c.description);
    }
    // Later edits of the top keep the description in step.
    open(layers, 2, [](RecordDialog& d) {
        // The unit is still metric from the last case, so the new text has to read 50 meters. The
        // boundary option is not touched here; the change of the top alone must update the
        // description.
        child<QLineEdit>(d, "txtTop")->setText("50");
        press(d, "cmdDone");
    });
    EXPECT_EQ(layers->TextMatrix(2, 6), "Bottom of Boring at 50 meters bgs");
}

TEST_F(RecordRowsTest, SoilTypeCompletesTypingButNotDeleting)
{
    fillRow(doc_->QV_Grid1(), 1, kLayer1);
    open(doc_->QV_Grid1(), 1, [](RecordDialog& d) {
        auto* combo = child<QComboBox>(d, "comboUSCS");
        QLineEdit* edit = combo->lineEdit();
        edit->clear();
        QTest::keyClick(edit, Qt::Key_S);
        EXPECT_EQ(combo->currentText(), "SW");  // the first entry beginning with S, in either case
        // The completed part is selected with the cursor in front of it, so the next letter typed
        // replaces it instead of being added after it.
        EXPECT_EQ(edit->selectedText(), "W");
        EXPECT_EQ(edit->cursorPosition(), 1);
        // Both ways remove the W: Backspace from the end, or Left to position 1 and then Delete.
        // "S" must not be completed to "SW" again, or the user could not shorten the text.
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
            edit->setText("SW");
            edit->setCursorPosition(2);
            QTest::keyClick(edit, key == Qt::Key_Backspace ? Qt::Key_Backspace : Qt::Key_Left);
            if (key == Qt::Key_Delete)
                QTest::keyClick(edit, Qt::Key_Delete);
            EXPECT_EQ(combo->currentText(), "S") << key;
        }
        press(d, "cmdDone");
    });
}

// A key as the user presses it: to the open list when one is shown, else to the focus.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // An open popup receives the keys in Qt even though the application's focus widget can be one
    // behind it. Its own focus widget is therefore asked first, and the popup itself is the target
    // when it has none.
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->focusWidget()
                                                        : QApplication::focusWidget();
    if (!target)
        target = QApplication::activePopupWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

TEST_F(RecordRowsTest, TabPassesThroughTheSoilTypeAndChoosingATypeSelectsItsOption)
{
    fillRow(doc_->QV_Grid1(), 1, kLayer1);
    open(doc_->QV_Grid1(), 1, [](RecordDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* combo = child<QComboBox>(d, "comboUSCS");
        d.activateWindow();
        child<QLineEdit>(d, "txtTop")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Stops when the combo box has the focus or a list has opened, whichever comes first. The
        // limit of 80 makes a tab order that misses the box fail at the next check instead of
        // looping forever.
        for (int i = 0; i < 80 && QApplication::focusWidget() != combo && !QApplication::activePopupWidget(); ++i)
            pressKey(Qt::Key_Tab);
        ASSERT_TRUE(combo->hasFocus() || QApplication::activePopupWidget()) << "Tab reaches the soil type";
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Tab closes the list";
        EXPECT_FALSE(combo->hasFocus()) << "and moves on";
        // The first Shift+Tab leads back to the soil type, the second has to leave it again with
        // no list left open.
        pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_FALSE(combo->hasFocus()) << "Shift+Tab passes back through it";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        // Choosing SM from the list selects the SM option.
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        const int row = combo->findText("SM");
        ASSERT_GE(row, 0);
        const QModelIndex item = list->model()->index(row, 0);
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QApplication::processEvents();
        EXPECT_EQ(combo->currentText(), "SM");
        QRadioButton* sm = nullptr;
        // The option is looked up by its caption, so the test does not depend on which number the
        // SM option has.
        for (QRadioButton* option : d.findChildren<QRadioButton*>())
            if (option->objectName().startsWith("optMaterial") && option->text() == "SM")
                sm = option;
        ASSERT_NE(sm, nullptr);
        EXPECT_TRUE(sm->isChecked());
        press(d, "cmdDone");
    });
}

TEST_F(RecordRowsTest, EnterOrSpaceOnARecordGridOpensTheCurrentRowsDialog)
{
    fillRow(doc_->QV_Grid1(), 1, kLayer1);
    fillRow(doc_->QV_Grid1(), 2, kLayer2);
    struct Case { QV_Grid* grid; int tab; Qt::Key key; const char* form; };
    const Case cases[] = {{doc_->QV_Grid1(), 0, Qt::Key_Return, "frmLayers"},
                          {doc_->QV_Grid2(), 1, Qt::Key_Space, "frmSamples"},
                          {doc_->QV_Grid3(), 2, Qt::Key_Enter, "frmImages"}};
    // Widgets take keyboard focus only in an active window, so the window is activated before the
    // grids are given the focus.
    doc_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc_.get()));
    for (const Case& c : cases) {
        doc_->TabStrip1()->setCurrentIndex(c.tab);
        QApplication::processEvents();
        auto* view = c.grid->findChild<QAbstractItemView*>("MSFlexGrid1");
        view->setFocus(Qt::TabFocusReason);
        int opened = -1;
        // Queued directly and not through open(), which would click the row; here the key alone
        // has to bring up the dialog.
        responder_.answerDialog([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), c.form);
            opened = qobject_cast<RecordDialog*>(&d)->recordnumber;
            press(d, "cmdDone");
        });
        QTest::keyClick(view, c.key);
        // Runs the event loop for a moment, so a dialog that opens only after the key event has
        // returned is still counted.
        QTest::qWait(20);
        EXPECT_EQ(responder_.pending(), 0) << c.form;
        EXPECT_EQ(opened, 1) << c.form;
    }
}

TEST_F(RecordRowsTest, UnknownSamplerTypeWarnsOnceAndIsKept)
{
    // Symbol i belongs to option i - 1: "T3" checks optSampleType(2). Option 9 stands for "None"
    // and is also the one checked for a type that is not in the list.
    for (int i = 1; i <= 9; ++i)
        currentTemplate().samplerSymbols[i] = QStringLiteral("T%1").arg(i);
    QV_Grid* samples = doc_->QV_Grid2();
    struct Case { QString type; bool warns; QString written; };
    // An empty type shows "None" and, returned untouched, stays empty.
    const Case cases[] = {{"XYZ", true, "XYZ"}, {"None", false, "None"}, {"", false, ""}, {"T3", false, "T3"}};
    for (const Case& c : cases) {
        fillRow(samples, 1, {"1", c.type});
        // Messages pile up over the cases, so each case counts from where the one before ended.
        const qsizetype before = responder_.messageTexts().size();
        if (c.warns)
            responder_.answerMessage(ui::Answer::Ok);
        open(samples, 1, [&](RecordDialog& d) {
            EXPECT_TRUE(child<QRadioButton>(d, c.type.startsWith('T') ? "optSampleType(2)" : "optSampleType(9)")
                            ->isChecked());
            press(d, "cmdDone");
        });
        EXPECT_EQ(responder_.messageTexts().size() - before, c.warns ? 1 : 0) << c.type.toStdString();
        EXPECT_EQ(samples->TextMatrix(1, 2), c.written);
    }
    EXPECT_EQ(responder_.messageTexts().value(0),
              "The sampler types appear to have changed since saving the data.  Please check to make sure the "
              "correct sampler type is selected.");

    // Picking an option replaces the kept type.
    fillRow(samples, 1, {"1", "XYZ"});
    // The row holds the unknown type again, so opening it warns again and needs its own answer.
    responder_.answerMessage(ui::Answer::Ok);
    open(samples, 1, [](RecordDialog& d) {
        // This option is already checked for an unknown type, so the click changes no checked
        // state. It must still count as a choice and replace "XYZ".
        child<QRadioButton>(d, "optSampleType(9)")->click();
        press(d, "cmdDone");
    });
    EXPECT_EQ(samples->TextMatrix(1, 2), "None");
}

TEST_F(RecordRowsTest, SampleDialogShowsTheLabCaptionsAndClearFormKeepsConsistencyAndFont)
{
    QV_Grid* samples = doc_->QV_Grid2();
    // Lab boxes 0 to 6 belong to columns 7 to 13, so box i takes its caption from the title cell
    // of column i + 7.
    for (int col = 7; col <= 13; ++col)
        samples->TextMatrix(0, col, QStringLiteral("Lab %1").arg(col));
    fillRow(samples, 1, {"1", "", "S-1", "18", "5", "dense", "1", "2", "3", "4", "5", "6", "7", "wet", "Normal", "",
                         "8"});
    open(samples, 1, [](RecordDialog& d) {
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblLab(%1)").arg(i))->text(), QStringLiteral("Lab %1").arg(i + 7));
        // isVisibleTo tells whether the frame itself is hidden within the dialog, whatever the
        // state of the dialog's own window.
        EXPECT_FALSE(child<QWidget>(d, "frameImage")->isVisibleTo(&d));
        press(d, "cmdReset");
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(child<QLineEdit>(d, QStringLiteral("txtLab(%1)").arg(i))->text(), "");
        EXPECT_EQ(child<QLineEdit>(d, "txtConsistency")->text(), "dense");
        EXPECT_EQ(child<QComboBox>(d, "comboFontSize")->currentText(), "8");
        EXPECT_EQ(child<QLineEdit>(d, "txtTop")->text(), "");
        // Clearing the form empties the boxes but not the grid row, so reverting can read the row
        // back: box 6 shows the 7 of column 13 again.
        press(d, "cmdRevert");
        EXPECT_EQ(child<QLineEdit>(d, "txtLab(6)")->text(), "7");
        press(d, "cmdDone");
    });
}

TEST_F(RecordRowsTest, ImagePreviewFitsThePictureAndTheColumnIgnoresTyping)
{
    for (const auto& [name, size] : {std::pair{"wide.png", QSize(200, 100)}, std::pair{"tall.png", QSize(100, 200)}}) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(file(name)));
    }
    QV_Grid* images = doc_->QV_Grid3();
    fillRow(images, 1, {"3", "Remarks", "Left", "2", file("wide.png")});
    open(images, 1, [this](RecordDialog& d) {
        auto* frame = child<QWidget>(d, "framePreview");
        auto* image = child<QLabel>(d, "Image1");
        QTest::mouseClick(image, Qt::LeftButton);
        // The 200 by 100 picture is limited by the width: it fills the frame but for 4 pixels, is
        // half as high, and is centred vertically. The tolerance of 1 allows for halves rounded to
        // whole pixels.
        EXPECT_EQ(image->width(), frame->width() - 4);
        EXPECT_NEAR(image->height(), image->width() / 2, 1);
        EXPECT_NEAR(image->y(), (frame->height() - image->height()) / 2, 1);

        child<QLineEdit>(d, "txtImageFilename")->setText(file("tall.png"));
        QTest::mouseClick(image, Qt::LeftButton);
        // As tall as the frame below its caption allows, with as much room below.
        const int captionBottom = std::max(12, frame->contentsRect().top());
        // The tall picture is limited by the height. In a frame 120 high with a caption bottom of
        // 12 it would start at 12, be 96 high and about 48 wide.
        EXPECT_EQ(image->y(), captionBottom);
        EXPECT_EQ(image->height(), frame->height() - 2 * captionBottom);
        EXPECT_NEAR(image->width(), image->height() / 2, 1);
        EXPECT_NEAR(image->x(), (frame->width() - image->width()) / 2, 1);

        auto* column = child<QComboBox>(d, "comboHorizontal");
        // Typed letters must leave the column name alone, while choosing an entry must change it
        // and reach the grid.
        QTest::keyClicks(column->lineEdit(), "xyz");
        EXPECT_EQ(column->currentText(), "Remarks");
        column->setCurrentIndex(1);
        EXPECT_EQ(column->currentText(), "Laboratory 1");
        for (const char* hidden : {"cmdInsert", "cmdDelete", "cmdRevert", "cmdReset"})
            EXPECT_FALSE(child<QWidget>(d, hidden)->isVisibleTo(&d)) << hidden;
        press(d, "cmdDone");
    });
    EXPECT_EQ(images->TextMatrix(1, 2), "Laboratory 1");
    EXPECT_EQ(images->TextMatrix(1, 5), file("tall.png"));
}

TEST_F(RecordRowsTest, NextPreviousInsertDeleteAndRevert)
{
    QV_Grid* layers = doc_->QV_Grid1();
    // Makes row 3 the last one, so that Next on it has to add a row: the count goes from 4 to 5.
    layers->Rows(4);
    fillRow(layers, 1, kLayer1);
    fillRow(layers, 2, kLayer2);
    fillRow(layers, 3, kLayer3);
    open(layers, 3, [&](RecordDialog& d) {
        auto* top = child<QLineEdit>(d, "txtTop");
        top->setText("13");
        press(d, "cmdNext");  // stores row 3, adds a blank row at the end
        EXPECT_EQ(layers->TextMatrix(3, 1), "13");
        EXPECT_EQ(layers->Rows(), 5);
        EXPECT_EQ(d.recordnumber, 4);
        EXPECT_EQ(top->text(), "");
        press(d, "cmdNext");  // nothing stored from a blank top: back on the same row
        EXPECT_EQ(d.recordnumber, 4);
        EXPECT_EQ(layers->TextMatrix(4, 1), "");

        // Setting the number alone does not load the row. Revert fills the boxes from it; without
        // that, the next button that stores would write the boxes of the old row into the new one.
        d.recordnumber = 1;
        press(d, "cmdRevert");
        press(d, "cmdPrevious");  // stays on row 1, storing it again
        EXPECT_EQ(d.recordnumber, 1);
        EXPECT_EQ(rowOf(layers, 1, 7), kLayer1);

        d.recordnumber = 2;
        press(d, "cmdRevert");
        top->setText("6");
        // Row 2 had a top of 5, edited to 6. Deleting drops both and moves row 3, with its top of
        // 13, into row 2.
        press(d, "cmdDelete");  // the edit is dropped; the next row moves up under the number
        EXPECT_EQ(d.recordnumber, 2);
        EXPECT_EQ(top->text(), "13");
        EXPECT_EQ(layers->TextMatrix(2, 1), "13");

        // The blank row goes in at the current number and pushes the rest down, so 13 is back in
        // row 3.
        press(d, "cmdInsert");
        EXPECT_EQ(top->text(), "");
        EXPECT_EQ(layers->TextMatrix(2, 1), "");
        EXPECT_EQ(layers->TextMatrix(3, 1), "13");
        press(d, "cmdDone");  // a blank top stores nothing
    });
    EXPECT_EQ(layers->TextMatrix(2, 1), "");
    EXPECT_EQ(layers->TextMatrix(2, 2), "");

    // Samples store every row, blank ones too.
    QV_Grid* samples = doc_->QV_Grid2();
    fillRow(samples, 1, {"1", "None"});
    open(samples, 1, [](RecordDialog& d) {
        // The blank row becomes row 1 and is stored with the dialog's defaults, "None" and
        // "Normal", although its top is empty; the old row moves to 2.
        press(d, "cmdInsert");
        press(d, "cmdDone");
    });
    EXPECT_EQ(samples->TextMatrix(1, 2), "None");
    EXPECT_EQ(samples->TextMatrix(1, 15), "Normal");
    EXPECT_EQ(samples->TextMatrix(2, 1), "1");
}

TEST_F(RecordRowsTest, DeletingTheOnlyRowLeavesTheTitlesAndOneBlankRow)
{
    for (QV_Grid* grid : {doc_->QV_Grid1(), doc_->QV_Grid2()}) {
        // Leaves the titles and a single record, the case in which deleting must blank the row
        // instead of removing it.
        grid->Rows(2);
        const QStringList titles = rowOf(grid, 0, 7);
        fillRow(grid, 1, grid == doc_->QV_Grid1() ? kLayer1 : QStringList{"0", "None"});
        open(grid, 1, [&](RecordDialog& d) {
            press(d, "cmdDelete");
            EXPECT_EQ(d.recordnumber, 1);
            EXPECT_EQ(child<QLineEdit>(d, "txtTop")->text(), "");
            press(d, "cmdDone");
        });
        EXPECT_EQ(grid->Rows(), 2);
        EXPECT_EQ(rowOf(grid, 0, 7), titles) << grid->objectName().toStdString();
        EXPECT_EQ(grid->TextMatrix(1, 1), "") << grid->objectName().toStdString();
    }
    // After the last sample row is deleted the row above is shown.
    QV_Grid* samples = doc_->QV_Grid2();
    // Two records this time. With no row below to move up, the dialog steps back to row 1 and
    // shows its top.
    samples->Rows(3);
    fillRow(samples, 1, {"1", "None"});
    fillRow(samples, 2, {"2", "None"});
    open(samples, 2, [](RecordDialog& d) {
        press(d, "cmdDelete");
        EXPECT_EQ(d.recordnumber, 1);
        EXPECT_EQ(child<QLineEdit>(d, "txtTop")->text(), "1");
        press(d, "cmdDone");
    });
}

// What a grid shows is what it stores: the first layer of a new log opens as "Known"
// and is returned as "Known"; a label typed into the well's labels grid gets the
// font size "Default".
TEST_F(RecordRowsTest, AReturnedRowAndATypedLabelStoreWhatTheyShow)
{
    doc_->cleardata();
    // The cell starts empty while the dialog shows the first boundary option as chosen, so
    // returning the row has to write that option's text.
    ASSERT_EQ(doc_->QV_Grid1()->TextMatrix(1, 2), "");
    open(doc_->QV_Grid1(), 1, [](RecordDialog& d) {
        EXPECT_TRUE(child<QRadioButton>(d, "optBoundary(0)")->isChecked());
        press(d, "cmdDone");
    });
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(1, 2), "Known (-----)");

    doc_->show();
    doc_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc_.get()));
    doc_->TabStrip1()->setCurrentIndex(doc_->TabStrip1()->count() - 1);  // the well
    QApplication::processEvents();
    QV_Grid* labels = doc_->QV_GridLabels();
    auto* view = labels->findChild<QAbstractItemView*>();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 3)).center());
    // The click has to open an editor that takes the focus, since the keys below go to whatever
    // widget holds it. Return then commits the text to the cell.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "Bentonite seal");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(labels->TextMatrix(2, 3), "Bentonite seal");
    EXPECT_EQ(labels->TextMatrix(2, 4), "Default");
    EXPECT_EQ(labels->TextMatrix(1, 4), "") << "a row without a label keeps its empty size";
}

TEST_F(RecordRowsTest, LayerGridCellChangeAndBackfillIntervals)
{
    doc_->modified(false);
    // Row() and Col() with an argument move the current cell. Depths are carried over to the
    // neighbouring row when a cell is left, so each step below sets the value, makes its cell
    // current and then moves away.
    doc_->QV_Grid1()->Row(2);  // moving through the rows changes no value
    EXPECT_FALSE(doc_->changeddata());
    doc_->updatetemplate();
    EXPECT_FALSE(doc_->changeddata());

    QV_Grid* backfill = doc_->QV_GridBackfill();
    backfill->TextMatrix(1, 2, "12.5");
    backfill->Row(1);
    backfill->Col(2);
    // The bottom of one interval is the top of the next: 12.5 from row 1 appears as the top of row
    // 2. In the other direction, the top of row 3, 20, becomes the bottom of row 2.
    backfill->Row(3);  // leaving the Bottom cell of row 1
    EXPECT_EQ(backfill->TextMatrix(2, 1), "12.5");
    backfill->TextMatrix(3, 1, "20");
    backfill->Col(1);
    backfill->Col(3);  // leaving the Top cell of row 3
    EXPECT_EQ(backfill->TextMatrix(2, 2), "20");
    // The row above row 1 is the title row. Its Bottom caption is kept here to show that the 0
    // typed as the first top is not copied over it.
    const QString title = backfill->TextMatrix(0, 2);
    backfill->TextMatrix(1, 1, "0");
    backfill->Row(1);
    backfill->Col(1);
    backfill->Col(3);  // the Top of the first row changes no other row
    EXPECT_EQ(backfill->TextMatrix(0, 2), title);
}

} // namespace
