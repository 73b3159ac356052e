// What the user types stays as typed: the focus after a tab click, the header
// dialogs' Cancel and OK, and the layer, sample and image dialogs' checks, long
// texts and line breaks, all driven with the mouse and keyboard as the user does.
#include "DocumentFixture.h"

#include "core/Strings.h"
#include "core/Units.h"
#include "dialogs/RecordDialog.h"
#include "document/DatasetLoader.h"
#include "document/DocumentWriter.h"
#include "render/PrintValues.h"

#include <ui/DialogResponder.h>
#include <ui/StorableText.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextEdit>
#include <QtTest/QTest>

#include <deque>

using namespace stratik;

namespace {

// Shows the document window and keeps it active, because the tests send keys to whatever widget
// has the focus and check where it went. A test queues answers on responder_ first and only then
// clicks or tabs: the dialogs and messages come up while that input is being handled, so an answer
// queued afterwards would be too late.
class TypedTextsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // Reset before the base class sets up and again after it has torn down, so that print
        // values changed by one test do not reach the next.
        resetPrintValues();
        DocumentTest::SetUp();
        doc_->show();
        doc_->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so without
        // this wait the focus checks would fail for the wrong reason. A fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(doc_.get()));
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        resetPrintValues();
    }

    // Tabs count from 0: 0 to 2 hold QV_Grid1 to QV_Grid3 and 3 the well grids. The events are
    // processed before returning so that the new page is laid out when the caller clicks on it.
    void clickTab(int tab)
    {
        QTabBar* bar = doc_->TabStrip1();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QApplication::processEvents();
    }
    // Releases the left button over row of grid, its tab shown first.
    void clickRow(QV_Grid* grid, int row)
    {
        // Whatever is not QV_Grid1 or QV_Grid2 is taken to be on tab 2, so the grids of tab 3
        // cannot be clicked through here; their tests do it themselves.
        clickTab(grid == doc_->QV_Grid1() ? 0 : grid == doc_->QV_Grid2() ? 1 : 2);
        auto* view = grid->findChild<QAbstractItemView*>("MSFlexGrid1");
        ASSERT_NE(view, nullptr);
        const QModelIndex cell = view->model()->index(row, 1);
        // visualRect() is in viewport coordinates, so the rectangle of a row scrolled out of view
        // lies outside the viewport and the click would miss it.
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
    }
    // Opens the dialog of grid's row with a click; script plays the user on it.
    void open(QV_Grid* grid, int row, std::function<void(RecordDialog&)> script)
    {
        // Queued before the click, since the form is opened and answered inside clickRow(). A
        // failing ASSERT in here or in a script leaves only that lambda; the test itself goes on
        // after open().
        responder_.answerDialog([script](QDialog& d) {
            auto* record = qobject_cast<RecordDialog*>(&d);
            ASSERT_NE(record, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(record));
            script(*record);
        });
        clickRow(grid, row);
        // A script still pending means that the click opened no dialog, and it would otherwise be
        // played on the next one.
        EXPECT_EQ(responder_.pending(), 0);
    }
    // The user entering a composite header input from the keyboard.
    void tabInto(int index)
    {
        // A dialog closed earlier may have taken the activation with it, and setFocus() gives the
        // keyboard focus only within an active window. The caller has queued its answer by now,
        // because gaining the focus by Tab is what opens the header dialog.
        doc_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(doc_.get()));
        doc_->inputvalue(index)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The second round takes up events that handlers of the first one may have posted.
        QApplication::processEvents();
    }

    // Finds a widget by its object name. A missing one is reported with EXPECT, as the ASSERT
    // macros work only in functions that return void.
    template <class T>
    static T* child(QWidget& d, const char* name)
    {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void press(QWidget& d, const char* name)
    {
        QTest::mouseClick(child<QPushButton>(d, name), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Clicks into box, selects what it holds and types text over it.
    static void retype(QLineEdit* box, const QString& text)
    {
        // Ctrl+A selects the old text, so the first key typed replaces it. An empty text types no
        // key at all, hence the Delete that clears the box in that case.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // Belongs to the fixture, and GoogleTest builds a new fixture for each test, so the queue and
    // the recorded messages start afresh every time.
    ui::ScriptedResponder responder_;
};

// These rows fill columns 1 to 7 of the layer grid, so element 0 is column 1, the top depth,
// element 4 the consistency and element 5 the description. The tops 0, 10 and 20 ascend, which the
// test of tops out of order builds on.
const QStringList kLayer1{"0", "Known (-----)", "", "SM", "dense", "Silty sand", "9"};
const QStringList kLayer2{"10", "Known (-----)", "", "CL", "stiff", "Lean clay", "Default"};
const QStringList kLayer3{"20", "Known (-----)", "", "GW", "", "Gravel", "Default"};

// Hiding a page takes the focus from the box that had it, and Qt then passes the focus on to
// another widget. Should that be a header input, the next key would change its text unnoticed.
TEST_F(TypedTextsTest, ATabClickNeverHandsTheNextKeyToTheProjectName)
{
    doc_->inputvalue(1)->setEditText("Riverside Commons");
    clickTab(3);  // "Well Completion"
    auto* pipe = doc_->findChild<QCheckBox*>("checkPipe(0)");
    ASSERT_NE(pipe, nullptr);
    // Aims 6 pixels from the left edge at half height, at the check mark itself, as the centre of
    // a wide check box can lie beyond its label.
    QTest::mouseClick(pipe, Qt::LeftButton, {}, QPoint(6, pipe->height() / 2));
    QLineEdit* casing = doc_->txtCasing(0);
    ASSERT_TRUE(casing->isVisible());
    QTest::mouseClick(casing, Qt::LeftButton);
    // The focus has to be on a widget of this page first; otherwise the tab click below would not
    // take it from a hidden box and the test would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), casing);
    clickTab(0);

    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The header inputs 1 to 18 are composite, so the focus may sit on a widget inside one;
    // isAncestorOf() catches that, and the comparison catches the input itself.
    for (int i = 1; i <= 18; ++i)
        EXPECT_FALSE(doc_->inputvalue(i)->isAncestorOf(focus) || focus == doc_->inputvalue(i)) << i;
    EXPECT_TRUE(focus == doc_->TabStrip1() || doc_->QV_Grid1()->isAncestorOf(focus)) << focus->objectName().toStdString();
    // Typed into whichever widget has the focus now, as the user's next key would be.
    QTest::keyClicks(focus, "x");
    EXPECT_EQ(doc_->inputvalue(1)->currentText(), "Riverside Commons");
}

TEST_F(TypedTextsTest, CancelOrEscOnAHeaderDialogChangesNothing)
{
    struct Case { int index; bool escape; };
    // Input 8 is left both ways, by Cancel and by Esc; the other three by one of them each. The
    // text "as typed" has none of the form such a dialog would compose, so any rewriting shows.
    const Case cases[] = {{8, false}, {8, true}, {18, true}, {11, true}, {17, false}};
    for (const Case& c : cases) {
        doc_->inputvalue(c.index)->setEditText("as typed");
        // The focus is parked on input 7, since an input that already had it would get no focus
        // event from tabInto() and open no dialog.
        doc_->inputvalue(7)->setFocus();
        QApplication::processEvents();
        // setEditText() above may have marked the document as changed. Clearing the mark here lets
        // changeddata() tell only what the dialog did.
        doc_->modified(false);
        responder_.answerDialog([&c](QDialog& d) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            // Esc goes to the focused widget of the dialog, as a real key would, and to the dialog
            // itself when nothing in it has the focus.
            if (c.escape)
                QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
            else
                press(d, "cmdCancel");
            EXPECT_FALSE(d.isVisible());
        });
        tabInto(c.index);
        EXPECT_EQ(responder_.pending(), 0);
        EXPECT_EQ(doc_->inputvalue(c.index)->currentText(), "as typed") << c.index;
        EXPECT_FALSE(doc_->changeddata()) << c.index << (c.escape ? " Esc" : " Cancel");
    }
}

TEST_F(TypedTextsTest, OkOnAnUntouchedHammerOrDrillBitTextGivesItBack)
{
    struct Case { int index; const char* text; };
    // The doubled spaces, and " in bit" with no number before its unit, are texts that would come
    // back altered if OK composed them anew from the dialog's separate fields.
    const Case cases[] = {
        {18, "140 lb, 30 in drop"}, {18, "140 lb, 30 in drop,  automatic  trip"},
        {11, "8 in O.D. hollow-stem auger"}, {11, " in bit"}, {11, "6 inch  tricone"},
    };
    for (const Case& c : cases) {
        doc_->inputvalue(c.index)->setEditText(c.text);
        doc_->inputvalue(7)->setFocus();
        QApplication::processEvents();
        // Cleared after the focus has moved, so that a change mark found later can only come from
        // pressing OK.
        doc_->modified(false);
        responder_.answerDialog([](QDialog& d) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            press(d, "cmdOK");
        });
        tabInto(c.index);
        EXPECT_EQ(doc_->inputvalue(c.index)->currentText(), c.text);
        EXPECT_FALSE(doc_->changeddata()) << c.text;
    }
}

TEST_F(TypedTextsTest, ALayerOrImageWithoutATopIsNeverDroppedUnasked)
{
    // Compared in full with what the dialog asks, line breaks and quotes included, so a change to
    // the message's wording has to be made here too.
    const QString noTop = "This layer has no top depth (\"Top of Layer (ft)\") and cannot be kept without one.\n\n"
                          "Go back to it? Choose No to discard what was typed.";
    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, kLayer1);
    // Yes goes back to the row; the top typed then keeps it.
    open(layers, 2, [&](RecordDialog& d) {
        QTest::keyClicks(child<QTextEdit>(d, "txtDescription"), "Clayey SAND");
        // One Yes is queued for two presses of Done. The second press finds the top 7.5 and asks
        // nothing, which the list of exactly one message confirms further down.
        responder_.answerMessage(ui::Answer::Yes);
        press(d, "cmdDone");
        EXPECT_TRUE(d.isVisible());
        // Yes puts the focus into the missing box, so the depth can be typed at once without a
        // click.
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(d, "txtTop"));
        QTest::keyClicks(QApplication::focusWidget(), "7.5");
        press(d, "cmdDone");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(responder_.messageTexts(), QStringList{noTop});
    EXPECT_EQ(layers->TextMatrix(2, 1), "7.5");
    EXPECT_EQ(layers->TextMatrix(2, 6), "Clayey SAND");

    // No discards it, on Next as on Return; an untouched blank row asks nothing.
    open(layers, 3, [&](RecordDialog& d) {
        QTest::keyClicks(child<QTextEdit>(d, "txtDescription"), "Gravel");
        responder_.answerMessage(ui::Answer::No);
        press(d, "cmdNext");
        // After No the dialog still stands on row 3 with its description emptied. Done then meets
        // an untouched blank row and closes without a question, so the total stays at 2 messages.
        EXPECT_EQ(d.recordnumber, 3);
        EXPECT_EQ(child<QTextEdit>(d, "txtDescription")->toPlainText(), "");
        press(d, "cmdDone");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(responder_.messageTexts().size(), 2);
    EXPECT_EQ(layers->TextMatrix(3, 6), "");

    QV_Grid* images = doc_->QV_Grid3();
    open(images, 1, [&](RecordDialog& d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtImageFilename"), "/data/core.jpg");
        responder_.answerMessage(ui::Answer::Yes);
        press(d, "cmdDone");
        EXPECT_TRUE(d.isVisible());
        // As with the layer, adding the top is enough for the second Done to keep the row, file
        // name included.
        QTest::keyClicks(child<QLineEdit>(d, "txtTop"), "12");
        press(d, "cmdDone");
    });
    EXPECT_TRUE(responder_.messageTexts().last().startsWith("This image has no top depth"));
    EXPECT_EQ(images->TextMatrix(1, 1), "12");
    EXPECT_EQ(images->TextMatrix(1, 5), "/data/core.jpg");
}

TEST_F(TypedTextsTest, DepthsThatAreNoNumbersKeepTheDialogOnTheRow)
{
    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, kLayer1);
    fillRow(layers, 2, kLayer2);
    struct Case { const char* box; const char* typed; const char* button; const char* named; };
    // Between them the cases use the four buttons that leave a row: Done, Next, Previous and
    // Insert. "1e2" is refused although number parsers commonly read it as 100, and "5,5" because
    // the comma is not taken as a decimal point.
    const Case cases[] = {
        {"txtTop", "5,5", "cmdDone", "Top of Layer (ft)"},
        {"txtTop", "abc", "cmdNext", "Top of Layer (ft)"},
        {"txtTop", "-3", "cmdPrevious", "Top of Layer (ft)"},
        {"txtTop", "1e2", "cmdInsert", "Top of Layer (ft)"},
        {"txtBottom", "12,5", "cmdDone", "Bracket Bottom (ft)"},
    };
    // Taken before the loop so that a refused Insert can be seen to have added no row.
    const int rows = layers->Rows();
    for (const Case& c : cases) {
        open(layers, 2, [&](RecordDialog& d) {
            QTest::mouseClick(child<QRadioButton>(d, "optBoundary(3)"), Qt::LeftButton);  // a thin layer
            retype(child<QLineEdit>(d, c.box), c.typed);
            responder_.answerMessage(ui::Answer::Ok);
            press(d, c.button);
            EXPECT_TRUE(d.isVisible()) << c.typed;
            EXPECT_EQ(d.recordnumber, 2);
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(d, c.box));
            // Revert undoes both the refused text and the boundary option clicked above. Done then
            // closes without a second message, and the row must equal kLayer2 again, which also
            // readies it for the next case.
            press(d, "cmdRevert");
            press(d, "cmdDone");
        });
        ASSERT_FALSE(responder_.messageTexts().isEmpty());
        EXPECT_EQ(responder_.messageTexts().last(),
                  QString("\"%1\" must be a number of 0 or more, with \".\" as the decimal point; \"%2\" is not.")
                      .arg(c.named, c.typed));
        EXPECT_EQ(rowOf(layers, 2, 7), kLayer2) << c.typed;
        EXPECT_EQ(layers->Rows(), rows) << c.typed;
    }

    // The sample dialog checks its top and its length.
    QV_Grid* samples = doc_->QV_Grid2();
    fillRow(samples, 1, {"2.5", "None"});
    open(samples, 1, [&](RecordDialog& d) {
        // The length must be a bare number; a unit typed after it, as in "18in", is refused and
        // not cut off.
        retype(child<QLineEdit>(d, "txtLength"), "18in");
        responder_.answerMessage(ui::Answer::Ok);
        press(d, "cmdDone");
        EXPECT_TRUE(d.isVisible());
        retype(child<QLineEdit>(d, "txtLength"), " 18 ");  // stored trimmed, as a top is
        press(d, "cmdDone");
    });
    EXPECT_EQ(responder_.messageTexts().last(),
              "\"Sample Length (in)\" must be a number of 0 or more, with \".\" as the decimal point; \"18in\" is not.");
    EXPECT_EQ(samples->TextMatrix(1, 4), "18");
}

TEST_F(TypedTextsTest, ATopOutOfOrderIsReportedAndTheUserDecides)
{
    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, kLayer1);
    fillRow(layers, 2, kLayer2);
    fillRow(layers, 3, kLayer3);
    open(layers, 2, [&](RecordDialog& d) {
        // The top 25 is beyond the next layer's 20, so Done asks. After No the dialog stays open
        // and the grid still holds 10: nothing is written before the user has decided.
        retype(child<QLineEdit>(d, "txtTop"), "25");
        responder_.answerMessage(ui::Answer::No);  // correct it
        press(d, "cmdDone");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(layers->TextMatrix(2, 1), "10");
        // 15 lies between the neighbours' 0 and 20, so Next moves on to row 3 without a question.
        retype(child<QLineEdit>(d, "txtTop"), "15");
        press(d, "cmdNext");
        EXPECT_EQ(d.recordnumber, 3);
        // Compared with the 15 just stored, not with the row's former 10; against 10 a top of 12
        // would be in order and nothing would be asked.
        retype(child<QLineEdit>(d, "txtTop"), "12");
        responder_.answerMessage(ui::Answer::Yes);  // keep it
        press(d, "cmdPrevious");
        EXPECT_EQ(d.recordnumber, 2);
        // Row 2's 15 now lies below row 3's 12, the same disorder that was asked about at first,
        // yet passing through row 2 adds no third message because its top was not edited.
        press(d, "cmdNext");  // an untouched top is not asked about again
        press(d, "cmdDone");
    });
    EXPECT_EQ(responder_.messageTexts(),
              (QStringList{"The top depth 25 lies below the top of the next layer, 20.\n\nKeep it? Choose No to "
                           "correct it.",
                           "The top depth 12 lies above the top of the previous layer, 15.\n\nKeep it? Choose No to "
                           "correct it."}));
    EXPECT_EQ(layers->TextMatrix(2, 1), "15");
    EXPECT_EQ(layers->TextMatrix(3, 1), "12");
}

TEST_F(TypedTextsTest, NoBoxCutsALongText)
{
    // 40003 characters, more than the 32767 a QLineEdit takes by default, so a box left at that
    // default would cut the text. The "end" makes a lost tail visible.
    const QString longText = QString(40000, u'w') + "end";
    // Seventeen values for columns 1 to 17; the long text is in column 3 and in columns 6 to 14.
    QStringList sample{"2.5", "None", longText, "18", "5-7-9", longText, longText, longText, longText, longText,
                       longText, longText, longText, longText, "Normal", "-0.5", "Default"};
    QV_Grid* samples = doc_->QV_Grid2();
    fillRow(samples, 1, sample);
    open(samples, 1, [&](RecordDialog& d) {
        // Typed at the end of each long text box: the whole text and the key come back
        // (the label offset is a number box, checked where typed).
        for (const char* name : {"txtDesignation", "txtConsistency", "txtLab(0)", "txtLab(6)"}) {
            QLineEdit* box = child<QLineEdit>(d, name);
            box->setFocus();
            // End drops any selection and puts the cursor behind the last character; typed over a
            // selection, the key would replace the long text.
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClick(box, Qt::Key_X);
        }
        press(d, "cmdDone");
    });
    // Columns 3, 6, 7 and 13 belong to the four boxes typed into above, in that order.
    for (int col : {3, 6, 7, 13})
        EXPECT_EQ(samples->TextMatrix(1, col), longText + "x") << col;
    // Columns 8 and 14 were shown but not edited, so they must keep their 40003 characters.
    for (int col : {8, 14})
        EXPECT_EQ(samples->TextMatrix(1, col).size(), longText.size()) << col;

    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, {"0", "Known (-----)", "", "SM", longText, "Sand", "Default"});
    open(layers, 1, [&](RecordDialog& d) {
        QLineEdit* box = child<QLineEdit>(d, "txtConsistency");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_X);
        press(d, "cmdDone");
    });
    EXPECT_EQ(layers->TextMatrix(1, 5), longText + "x");

    QV_Grid* images = doc_->QV_Grid3();
    // Column 2 is long as well but is left alone, so this row checks an edited and an unedited
    // long text in one pass.
    fillRow(images, 1, {"3", longText, "Left", "2", "/data/" + longText});
    open(images, 1, [&](RecordDialog& d) {
        QLineEdit* box = child<QLineEdit>(d, "txtImageFilename");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, ".jpg");
        press(d, "cmdDone");
    });
    EXPECT_EQ(images->TextMatrix(1, 2), longText);
    EXPECT_EQ(images->TextMatrix(1, 5), "/data/" + longText + ".jpg");
}

TEST_F(TypedTextsTest, StoredLineBreaksStayAndTypedOnesAreCrLf)
{
    // Mixes CR LF, a lone CR, a lone LF, a line separator, a no-break space and a trailing space.
    // QTextEdit's plain text gives a line separator back as LF and a no-break space as an ordinary
    // one, so the stored text survives only if an unedited box is not written back from the
    // widget.
    const QString stored = QString::fromUtf8("Silty CLAY\r\nstiff\rmoist\u2028wet\u00a0grey\n end ");
    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, {"0", "Known (---)", "", "CL", "stiff ", stored, ""});
    fillRow(layers, 2, {" 5", "Known (-----)", "", "CL", "", stored, "Default"});
    // The rows also carry a trailing space in "stiff ", a leading one in the top " 5" and empty
    // cells, all of which must come through unchanged.
    const QStringList before1 = rowOf(layers, 1, 7), before2 = rowOf(layers, 2, 7);
    open(layers, 1, [&](RecordDialog& d) {
        // Next leaves row 1, Previous leaves row 2 and Done leaves row 1 again, so both rows pass
        // through the dialog's storing without an edit.
        press(d, "cmdNext");
        press(d, "cmdPrevious");
        press(d, "cmdDone");
    });
    EXPECT_EQ(rowOf(layers, 1, 7), before1);
    EXPECT_EQ(rowOf(layers, 2, 7), before2);

    // A line break typed into the description or the remarks is stored as CR LF.
    open(layers, 2, [&](RecordDialog& d) {
        QTextEdit* box = child<QTextEdit>(d, "txtDescription");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "Fat CLAY");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "very\u00a0stiff");
        // Shift+Return puts a line separator into a QTextEdit where Return starts a new paragraph;
        // both must be stored as CR LF. The no-break space typed in between stays what it is.
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(box, "dry");
        press(d, "cmdDone");
    });
    EXPECT_EQ(layers->TextMatrix(2, 6), QString::fromUtf8("Fat CLAY\r\nvery\u00a0stiff\r\ndry"));
    // Only the description was edited, so the top keeps its leading space; trimming applies to
    // what is typed.
    EXPECT_EQ(layers->TextMatrix(2, 1), " 5");

    QV_Grid* samples = doc_->QV_Grid2();
    fillRow(samples, 1, {"2.5", "None"});
    // With a third argument TextMatrix() writes the cell. Column 14 holds the remarks.
    samples->TextMatrix(1, 14, stored);
    open(samples, 1, [&](RecordDialog& d) { press(d, "cmdDone"); });
    EXPECT_EQ(samples->TextMatrix(1, 14), stored);
    open(samples, 1, [&](RecordDialog& d) {
        QTextEdit* box = child<QTextEdit>(d, "txtRemarks");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "LL=30");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "PI=12");
        press(d, "cmdDone");
    });
    EXPECT_EQ(samples->TextMatrix(1, 14), "LL=30\r\nPI=12");
}

// Answers every message with OK and plays the queued scripts on the forms.
class LenientResponder : public ui::DialogResponder {
public:
    // Puts itself in place of the current responder and remembers that one; the destructor puts it
    // back. While an object of this class lives, the fixture's responder_ is not asked, so such
    // objects must be destroyed in the reverse order of their creation.
    LenientResponder() : previous_(ui::setDialogResponder(this)) {}
    ~LenientResponder() override { ui::setDialogResponder(previous_); }
    ui::Answer message(const ui::MessageRequest& request) override
    {
        messages << request.text;
        return ui::Answer::Ok;
    }
    // Text, file and printer requests are answered with nothing chosen.
    QString input(const ui::InputRequest&) override { return {}; }
    ui::FileResult file(const ui::FileRequest&, bool) override { return {}; }
    bool printer(QPrinter&, const QString&) override { return false; }
    // Shows the form without a modal loop, clicks its cmdDone once and counts it, then returns the
    // form's result.
    int dialog(QDialog& d) override
    {
        // Set beforehand so that a form which Done does not close still returns a defined result,
        // Rejected.
        d.setResult(QDialog::Rejected);
        d.show();
        if (!QTest::qWaitForWindowExposed(&d))
            ADD_FAILURE() << "not shown";
        QTest::mouseClick(d.findChild<QPushButton*>("cmdDone"), Qt::LeftButton);
        ++dialogs;
        // A form that refused Done would otherwise stay on screen over the grid and get in the way
        // of the next click.
        if (d.isVisible())
            d.hide();
        return d.result();
    }
    QStringList messages;
    int dialogs = 0;

private:
    ui::DialogResponder* previous_;
};

TEST_F(TypedTextsTest, AWellGridDepthThatIsNoNumberIsReported)
{
    clickTab(3);  // "Well Completion"
    struct Case { QV_Grid* grid; int col; const char* typed; const char* named; };
    // A null name marks a valid depth: 10.5 must be stored without any message.
    const Case cases[] = {
        {doc_->QV_GridBackfill(), 1, "5,5", "\"Top-ft\" of \"Backfill\""},
        {doc_->QV_GridBackfill(), 2, "-2", "\"Bottom-ft\" of \"Backfill\""},
        {doc_->QV_GridLabels(), 1, "ten", "\"Top-ft\" of \"Labels\""},
        {doc_->QV_GridLabels(), 1, "10.5", nullptr},
    };
    for (const Case& c : cases) {
        auto* view = c.grid->findChild<QAbstractItemView*>("MSFlexGrid1");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        auto click = [view](int row, int col) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(row, col)).center());
            QApplication::processEvents();
        };
        // The click makes the cell current; the keys that follow are then typed into it.
        click(1, c.col);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        // The number of messages so far is also the index of the next one. value() gives an empty
        // string when none arrived, so a missing message fails the comparison and does not crash
        // the test.
        const qsizetype before = responder_.messageTexts().size();
        if (c.named)
            responder_.answerMessage(ui::Answer::Ok);
        // Going to another row ends the editing of row 1, and that is when the depth is checked;
        // the OK therefore has to be queued before this click.
        click(3, c.col);
        EXPECT_EQ(c.grid->TextMatrix(1, c.col), c.typed);  // reported, never dropped
        if (c.named)
            EXPECT_EQ(responder_.messageTexts().value(before),
                      QString("%1 must be a number of 0 or more, with \".\" as the decimal point; \"%2\" is not.")
                          .arg(c.named, c.typed));
        else
            EXPECT_EQ(responder_.messageTexts().size(), before);
    }
}

// A depth deeper than a log prints is refused where it is typed, naming the box and
// the limit the print holds to; the deepest printable depth itself is kept.
const QString kDeepest = numberText(kDeepestDepth);
// The first text is only half a foot over the limit. The second has 45 characters, which is long
// enough to be shortened in the message.
const QString kTooDeep[] = {numberText(kDeepestDepth + 0.5), "1" + QString(44, u'0')};

// The message, a long typed text shortened as every depth message shortens it.
std::string tooDeepMessage(const QString& named, const QString& typed)
{
    // Up to 40 characters are shown whole. The 45 characters of kTooDeep[1] become a 1, 39 zeros
    // and three dots.
    const QString shown = typed.size() > 40 ? typed.left(40) + "..." : typed;
    return QString("%1 must be at most %2, the deepest depth a log prints; \"%3\" is deeper.")
        .arg(named, kDeepest, shown)
        .toStdString();
}

TEST_F(TypedTextsTest, ARecordDepthDeeperThanALogPrintsIsRefusedWhereTyped)
{
    QV_Grid* layers = doc_->QV_Grid1();
    fillRow(layers, 1, kLayer1);
    fillRow(layers, 2, kLayer2);
    fillRow(doc_->QV_Grid2(), 1, {"2.5", "None"});
    struct Case { QV_Grid* grid; int row, col; const char* box; const char* named; };
    // The layer case uses the blank row 3 and the image case a blank row 1, while the sample row
    // already has a top, so a refusal is tried on empty and on filled rows.
    const Case cases[] = {
        {layers, 3, 1, "txtTop", "Top of Layer (ft)"},
        {doc_->QV_Grid2(), 1, 1, "txtTop", "Top (ft)"},
        {doc_->QV_Grid3(), 1, 1, "txtTop", "Top of picture (feet depth, on log)"},
    };
    for (const Case& c : cases) {
        for (const QString& typed : kTooDeep) {
            // Read again for each text, as the refused depth must leave the cell exactly as it
            // was, empty or not.
            const QString before = c.grid->TextMatrix(c.row, c.col);
            open(c.grid, c.row, [&](RecordDialog& d) {
                retype(child<QLineEdit>(d, c.box), typed);
                responder_.answerMessage(ui::Answer::Ok);
                press(d, "cmdDone");
                EXPECT_TRUE(d.isVisible()) << c.named;
                EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(d, c.box)) << c.named;
                // Takes the refused depth out again, so that Done can close the dialog without
                // another message.
                press(d, "cmdRevert");
                press(d, "cmdDone");
            });
            ASSERT_FALSE(responder_.messageTexts().isEmpty());
            // Record dialogs name a single box, so the quotes are added here; the well grids'
            // names in the next test already contain theirs. Both sides are std::string so that a
            // failure prints readable text.
            EXPECT_EQ(responder_.messageTexts().last().toStdString(),
                      tooDeepMessage(u'"' + QString(c.named) + u'"', typed));
            EXPECT_EQ(c.grid->TextMatrix(c.row, c.col), before) << c.named;
        }
        // The limit is inclusive: kDeepest itself must be stored and must not add to this count.
        const qsizetype messages = responder_.messageTexts().size();
        open(c.grid, c.row, [&](RecordDialog& d) {
            retype(child<QLineEdit>(d, c.box), kDeepest);
            press(d, "cmdDone");
            EXPECT_FALSE(d.isVisible()) << c.named;
        });
        EXPECT_EQ(responder_.messageTexts().size(), messages) << c.named;
        EXPECT_EQ(c.grid->TextMatrix(c.row, c.col), kDeepest) << c.named;
    }
}

TEST_F(TypedTextsTest, AWellGridDepthDeeperThanALogPrintsIsReported)
{
    clickTab(3);  // "Well Completion"
    auto* pipe = doc_->findChild<QCheckBox*>("checkPipe(0)");
    ASSERT_NE(pipe, nullptr);
    // A click toggles the box, so one that is already checked is left alone; clearing it would
    // work against the check below that the pipe's grid is visible.
    if (pipe->checkState() == Qt::Unchecked)
        QTest::mouseClick(pipe, Qt::LeftButton, {}, QPoint(6, pipe->height() / 2));
    struct Case { QV_Grid* grid; int col; const char* named; };
    const Case cases[] = {
        {doc_->qv_gridPipe(0), 1, "\"Top-ft\" of \"Slotted Intervals\""},
        {doc_->QV_GridBackfill(), 2, "\"Bottom-ft\" of \"Backfill\""},
        {doc_->QV_GridLabels(), 1, "\"Top-ft\" of \"Labels\""},
    };
    for (const Case& c : cases) {
        auto* view = c.grid->findChild<QAbstractItemView*>("MSFlexGrid1");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible()) << c.named;
        auto click = [view](int row, int col) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(row, col)).center());
            QApplication::processEvents();
        };
        // The three texts go into the same cell in turn, the permitted one last, so it also shows
        // that a reported depth can simply be typed over.
        for (const QString& typed : {kTooDeep[0], kTooDeep[1], kDeepest}) {
            click(1, c.col);
            // Selects what the previous round left in the cell, as a reported depth stays there;
            // without this the new digits might be added to the old ones.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            const qsizetype before = responder_.messageTexts().size();
            const bool refused = typed != kDeepest;
            if (refused)
                responder_.answerMessage(ui::Answer::Ok);
            click(2, c.col);
            // Unlike the record dialogs, which hold the user on the row, a well grid reports the
            // depth and still keeps it in the cell.
            EXPECT_EQ(c.grid->TextMatrix(1, c.col), typed);  // reported, never dropped
            if (refused)
                EXPECT_EQ(responder_.messageTexts().value(before).toStdString(), tooDeepMessage(c.named, typed));
            else
                EXPECT_EQ(responder_.messageTexts().size(), before) << c.named;
        }
    }
}

// Where two files part: "" when they are equal, else the bytes around the first difference.
std::string firstDifference(const QByteArray& a, const QByteArray& b)
{
    // Counts the bytes both have in common from the start. For "abc" and "abcd" the loop stops at
    // 3, where only the first is at its end, so they count as different.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return {};
    // Shows up to 120 bytes of each, starting 60 before the difference: for i = 100 from byte 40,
    // for i = 10 from byte 0, since max() keeps the start from going negative.
    return "at " + std::to_string(i) + ": \"" + a.mid(std::max<qsizetype>(0, i - 60), 120).toStdString() +
           "\" against \"" + b.mid(std::max<qsizetype>(0, i - 60), 120).toStdString() + '"';
}

TEST_F(TypedTextsTest, EveryRowOfTheSampleOpenedAndReturnedLeavesTheFileAsItWas)
{
    const QString sample = file("sample.stk");
    ASSERT_TRUE(QFile::copy(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk"), sample));
    // QFile::copy() takes the permissions along, so a copy of a read-only file could not be saved
    // over.
    QFile(sample).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray original = read("sample.stk");
    // Captures the template name that directly follows each Dataset tag, one per log and in file
    // order, so templates[log] matches the log loaded below.
    const QRegularExpression templateName("<Dataset [^>]*><Template Name=\"([^\"]*)\"");
    QStringList templates;
    for (const QRegularExpressionMatch& m : templateName.globalMatch(QString::fromUtf8(original)))
        templates << m.captured(1);
    ASSERT_EQ(templates.size(), 3);
    // From here on every message gets OK and every form one click on Done, so no answers need to
    // be queued for the many rows.
    LenientResponder lenient;
    for (int log = 0; log < 3; ++log) {
        ASSERT_TRUE(loadDataset(sample, log));
        // Set from the original text after loading and before saving, so that the document carries
        // this log's own template name when it is written.
        main_.templateName = templates[log];
        int opened = 0;
        for (QV_Grid* grid : {doc_->QV_Grid1(), doc_->QV_Grid2(), doc_->QV_Grid3()})
            for (int row = 1; row < grid->Rows() && !grid->TextMatrix(row, 1).isEmpty(); ++row) {
                // Rows are opened from 1 up to the first without a top in column 1. The count
                // shows below that every click really opened one form; a missed row would
                // otherwise pass as unchanged.
                clickRow(grid, row);
                ++opened;
            }
        EXPECT_EQ(lenient.dialogs, opened);
        // The counter runs on across logs while opened starts at 0 for each, so it has to be
        // cleared here.
        lenient.dialogs = 0;
        ASSERT_TRUE(savexml(sample, log));
        // Each log is saved over the same file and the whole of it is compared with the first
        // bytes read, so a change to any other log is noticed as well.
        EXPECT_EQ(firstDifference(read("sample.stk"), original), "") << "log " << log;
    }
    // Messages on other matters are allowed, but no stored depth may be questioned when its row is
    // only opened and returned.
    EXPECT_TRUE(lenient.messages.filter("top depth").isEmpty()) << lenient.messages.join('\n').toStdString();
}

// A vertical tab, form feed or other control character pasted from a word
// processor never reaches the file, which XML readers would then refuse; tab, CR
// and LF stay. A file written before, which holds one, still opens and saves.
TEST_F(TypedTextsTest, ControlCharactersXmlCannotHoldNeverReachTheFile)
{
    // Called here because the test does not go through the program's start, and before anything is
    // pasted.
    ui::keepTypedTextStorable(); // as the program's start does
    const QString stored = file("old.stk");
    responder_.answerMessage(ui::Answer::Ok); // its template is not installed here
    QByteArray bytes = readFile(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk"));
    const qsizetype at = bytes.indexOf("Description=\"ASPHALT CONCRETE,"); // in the first log
    ASSERT_GE(at, 0);
    // The attribute name, equals sign and quote take 13 bytes and ASPHALT 7, so offset 20 is the
    // space before CONCRETE. It is overwritten, not shifted, and the file keeps its length.
    bytes[at + 20] = '\x0b';
    write("old.stk", bytes);
    ASSERT_TRUE(loadDataset(stored, 0));
    QV_Grid* layers = doc_->QV_Grid1();
    // The old file still loads, with its vertical tab intact; the character is dropped only later,
    // on saving.
    ASSERT_TRUE(layers->TextMatrix(1, 6).startsWith(QStringLiteral("ASPHALT\vCONCRETE")));

    // The vertical tab, the form feed and the byte 0x01 must go, with nothing put in their place,
    // so "Fat" and "CLAY" run together; the tab and the CR LF stay.
    const QString pasted = QStringLiteral("Fat\vCLAY\f\tgrey\r\nwet\x01");
    const QString kept = QStringLiteral("FatCLAY\tgrey\r\nwet");
    QGuiApplication::clipboard()->setText(pasted);
    open(layers, 2, [&](RecordDialog& d) {
        QTextEdit* box = child<QTextEdit>(d, "txtDescription");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        press(d, "cmdDone");
    });
    EXPECT_EQ(layers->TextMatrix(2, 6), kept);
    // An editable combo box, a one-line box and a grid's cell editor of the window.
    QLineEdit* project = doc_->inputvalue(1)->lineEdit();
    ASSERT_NE(project, nullptr);
    project->selectAll();
    project->paste();
    EXPECT_EQ(project->text(), kept);
    // Takes the first visible, editable one-line box that is not the inner editor of a combo box
    // or spin box; the combo box kind has just been tried above.
    QLineEdit* box = nullptr;
    for (QLineEdit* b : doc_->findChildren<QLineEdit*>())
        if (b->isVisible() && !b->isReadOnly() && !qobject_cast<QComboBox*>(b->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(b->parentWidget()) && !box)
            box = b;
    ASSERT_NE(box, nullptr);
    const QString before = box->text();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The cursor was sent to the end first, so the pasted text follows what the box already held.
    EXPECT_EQ(box->text(), before + kept) << box->objectName().toStdString();
    box->setText(before);
    doc_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc_.get()));
    clickTab(3);
    QV_Grid* labels = doc_->QV_GridLabels();
    auto* view = labels->findChild<QAbstractItemView*>("MSFlexGrid1");
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 3)).center());
    QApplication::processEvents();
    // Typing a letter opens the cell's editor, which takes the focus; only then is there a
    // QLineEdit to paste into.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "x" + kept);

    ASSERT_TRUE(savexml(stored, 0));
    const QByteArray saved = read("old.stk");
    // The cast matters: where char is signed, the bytes of a UTF-8 character beyond ASCII are
    // negative and would all count as below 0x20.
    for (char c : saved)
        ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
            << "byte " << int(c);
    // The vertical tab had replaced the space, so with it gone the two words stand together.
    EXPECT_TRUE(saved.contains("Description=\"ASPHALTCONCRETE,")) << "the old text, without its vertical tab";
    // Looks for the raw bytes, so the tab and the CR LF have to be in the file as themselves and
    // not as character references.
    EXPECT_TRUE(saved.contains(kept.toUtf8()));
}

} // namespace
