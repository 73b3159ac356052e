// The header of the document window: renaming a label in the current template,
// the pick lists' "Add/Edit List", the composite fields' dialogs and the keys.
#include "DocumentFixture.h"

#include "main/Startup.h"
#include "core/XmlNode.h"
#include "core/DefaultsFile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

using namespace stratik;

namespace {

// Shows and activates a real window for each test, because focus and key events depend on an
// active one. The templateEditing switch is set to false both before and after a test, so a test
// that turns it on cannot affect the next.
class HeaderInputsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        templateEditing = false;
        doc_->show();
        activate();
    }
    // The ASSERT macros need a function returning void, and a failure here ends only this
    // function: the caller runs on.
    void activate()
    {
        doc_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(doc_.get()));
    }
    void TearDown() override
    {
        templateEditing = false;
        DocumentTest::TearDown();
    }

    // Puts the fixture template into the program folder as name and selects it.
    QString useTemplate(const QString& name, bool locked)
    {
        QDir(home_.path()).mkpath("templates");
        const QString path = file("templates/" + name + ".tpl");
        QFile in(QStringLiteral(STRATIK_FIXTURES "/app/render/header_labels.tpl"));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray content = in.readAll();
        // The locked variant differs from the fixture in this attribute alone, which decides
        // whether the headers may be customised. If the fixture spelled it differently, replace
        // would change nothing and the template would stay unlocked.
        if (locked)
            content.replace("Template=\"false\"", "Template=\"True\"");
        write("templates/" + name + ".tpl", content);
        main_.templateName = name;
        return path;
    }
    // Reads the template from disk again, so the checks see what was saved and not what the window
    // shows. The result has one entry for each matching tag in the section, in index order, and is
    // empty if there is none.
    static QStringList attrs(const QString& path, const QString& section, const QString& tag, const QString& name)
    {
        XmlNode root = XmlNode::create();
        EXPECT_TRUE(root.loadFile(path));
        XmlNode parent = root.childWithTag(section);
        QStringList values;
        for (int i = 0; i < parent.countWithTag(tag); ++i)
            values << parent.nthChildWithTag(tag, i).attr(name);
        return values;
    }
    // Looks a widget up by object name. A missing one is reported by that name but still returned
    // as null, since an ASSERT cannot be used in a function that returns a value.
    template <class T>
    static T* child(QDialog& d, const char* name)
    {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Queue the answers before calling: the dialog or message is raised and answered before this
    // returns.
    void doubleClickLabel(int index)
    {
        QTest::mouseDClick(doc_->inputlabel(index), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The user entering a header input from the keyboard.
    void tabInto(int index, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        // An earlier dialog may have taken the activation, and a widget gets keyboard focus only
        // in the active window.
        activate();
        doc_->inputvalue(index)->setFocus(reason);
        QApplication::processEvents();
        // A second round picks up work that was queued while the focus change was being handled.
        QApplication::processEvents();
    }
    // The line edit inside an editable combo box may be the widget that has the focus, so its
    // parent is returned and can be compared with inputvalue(). The window's own focusWidget() is
    // asked, which keeps its answer even while another window is active.
    QWidget* focused() const
    {
        QWidget* w = doc_->focusWidget();
        return w && qobject_cast<QLineEdit*>(w) && w->parentWidget() ? w->parentWidget() : w;
    }

    // As a member it is in place before SetUp shows the window and until TearDown has finished.
    // Queued answers are used in order, and what was raised can be read from prompts().
    ui::ScriptedResponder responder_;
};

TEST_F(HeaderInputsTest, AProtectedTemplateIsNotCustomisedUnlessTemplateEditingIsOn)
{
    const QString path = useTemplate("Standard", true);
    const QByteArray before = read("templates/Standard.tpl");
    responder_.answerMessage(ui::Answer::Ok);
    doubleClickLabel(5);
    EXPECT_EQ(responder_.messageTexts(),
              QStringList{"Please copy this template (by right clicking the template) in order to customize the headers."});
    EXPECT_EQ(read("templates/Standard.tpl"), before);
    EXPECT_EQ(doc_->inputlabel(5)->text(), "Date(s) Drilled");

    templateEditing = true;
    responder_.answerDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Modify Header Text");
        EXPECT_EQ(child<QLineEdit>(d, "txtScreenDefault")->text(), "Date(s) Drilled");
        EXPECT_EQ(child<QLineEdit>(d, "txtScreen")->text(), "Date(s) Drilled");
        EXPECT_EQ(child<QLineEdit>(d, "txtPrinted")->text(), "Later dates");
        EXPECT_EQ(child<QLineEdit>(d, "txtLabelWidthDefault")->text(), "Date(s)");
        EXPECT_EQ(child<QLineEdit>(d, "txtLabelWidth")->text(), "Later");
        EXPECT_TRUE(child<QWidget>(d, "Frame3")->isVisibleTo(&d));
        // Emptying the screen text tests a special case: the label and the saved caption become a
        // single space, not an empty string.
        child<QLineEdit>(d, "txtScreen")->clear();
        child<QLineEdit>(d, "txtPrinted")->setText("Drilled");
        child<QLineEdit>(d, "txtLabelWidth")->setText("Drill");
        child<QPushButton>(d, "cmdOK")->click();
    });
    // Resetting the flag first lets the check below show that renaming a label changes the
    // template and not the log.
    doc_->modified(false);
    doubleClickLabel(5);
    EXPECT_EQ(doc_->inputlabel(5)->text(), " ");
    EXPECT_FALSE(doc_->changeddata());
    // Every matching element holds the new texts, one attribute of each name.
    EXPECT_EQ(attrs(path, "Screen", "ScreenCaption", "Caption"), (QStringList{"Project:", " ", "Borehole Backfill"}));
    EXPECT_EQ(attrs(path, "Key", "Header", "Label"), QStringList{"Drilled"});
    EXPECT_EQ(attrs(path, "RemainingPages", "Header", "LabelWidth"), (QStringList{"Drill", "Project Location:"}));
    const QByteArray saved = read("templates/Standard.tpl");
    // Writing a new text must replace the old attribute, not add a second one. The leading space
    // and the equals sign in the pattern keep LabelWidth from being counted.
    for (const QByteArray& line : saved.split('\n')) {
        if (line.contains("Drilled")) {
            EXPECT_EQ(line.count(" Label="), 1) << line.toStdString();
        }
    }
}

TEST_F(HeaderInputsTest, TheFirstFourLabelsHaveNoLabelWidth)
{
    const QString path = useTemplate("Mine", false);
    responder_.answerDialog([](QDialog& d) {
        // isVisibleTo asks whether the frame would show if the dialog did, so the answer does not
        // depend on the dialog being on screen.
        EXPECT_FALSE(child<QWidget>(d, "Frame3")->isVisibleTo(&d));
        EXPECT_FALSE(child<QWidget>(d, "Label8")->isVisibleTo(&d));
        child<QLineEdit>(d, "txtScreen")->setText("Job:");
        child<QPushButton>(d, "cmdOK")->click();
    });
    doubleClickLabel(1);
    EXPECT_EQ(doc_->inputlabel(1)->text(), "Job:");
    EXPECT_EQ(attrs(path, "FirstPage", "Header", "LabelWidth").value(0), "");
    // This element carries "Project Location:" as its LabelWidth in the fixture, as the test above
    // shows, so OK on one of the first four labels empties an existing value.
    EXPECT_EQ(attrs(path, "RemainingPages", "Header", "LabelWidth").value(1), "");
    EXPECT_EQ(attrs(path, "Screen", "ScreenCaption", "Caption").value(0), "Job:");
}

TEST_F(HeaderInputsTest, ClosingTheLabelDialogOrHavingNoTemplateWritesNoTemplate)
{
    const QString path = useTemplate("Mine", false);
    const QByteArray before = read("templates/Mine.tpl");
    // The edit is made but OK is not clicked, so neither the label nor the template may take it
    // over.
    responder_.answerDialog([](QDialog& d) { child<QLineEdit>(d, "txtScreen")->clear(); });
    doubleClickLabel(9);
    EXPECT_EQ(doc_->inputlabel(9)->text(), "Borehole Backfill");
    EXPECT_EQ(read("templates/Mine.tpl"), before);

    // Without a template the dialog still opens and OK still changes the label on screen, but
    // there is no file to write.
    main_.templateName.clear();
    responder_.answerDialog([](QDialog& d) {
        EXPECT_EQ(child<QLineEdit>(d, "txtLabelWidth")->text(), "Borehole");
        child<QLineEdit>(d, "txtScreen")->setText("Backfill");
        child<QPushButton>(d, "cmdOK")->click();
    });
    doubleClickLabel(9);
    EXPECT_EQ(doc_->inputlabel(9)->text(), "Backfill");
    EXPECT_EQ(read("templates/Mine.tpl"), before);
    // An empty name joined to the folder and extension would give exactly this path.
    EXPECT_FALSE(QFile::exists(file("templates/.tpl")));
}

TEST_F(HeaderInputsTest, ATemplateThatDoesNotLoadIsReportedAndKept)
{
    useTemplate("Broken", false);
    write("templates/Broken.tpl", "This is not a template <<<");
    // The template is damaged but the dialog still opens; the message follows once OK is clicked,
    // so the answers are queued in that order.
    responder_.answerDialog([](QDialog& d) { child<QPushButton>(d, "cmdOK")->click(); });
    responder_.answerMessage(ui::Answer::Ok);
    doubleClickLabel(6);
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts()[0].contains("Broken.tpl"));
    EXPECT_EQ(read("templates/Broken.tpl"), "This is not a template <<<");
}

TEST_F(HeaderInputsTest, AddEditListOpensTheEditorAndNeverBecomesTheText)
{
    QComboBox* combo = doc_->inputvalue(10);
    // An empty pick list still has one entry, the one that opens the editor.
    ASSERT_EQ(combo->count(), 1);
    responder_.answerDialog([](QDialog& d) {
        EXPECT_EQ(child<QListWidget>(d, "DragList")->count(), 0);
        // The text is only typed, with no separate step to add it: closing with cmdDone both
        // stores it in the list and puts it into the field.
        child<QLineEdit>(d, "txtItem")->setText("J. Smith");
        child<QPushButton>(d, "cmdDone")->click();
    });
    doc_->modified(false);
    combo->setCurrentIndex(0);
    // Changing the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it itself.
    emit combo->activated(0);
    EXPECT_EQ(combo->currentText(), "J. Smith");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), kAddEditList);
    EXPECT_EQ(headerPickLists[10], QStringList{"J. Smith"});
    EXPECT_TRUE(read("defaults.ini").contains("J. Smith"));
    EXPECT_TRUE(doc_->changeddata());

    // Leaving the editor without a choice leaves the field empty, not "Add/Edit List".
    responder_.answerDialog([](QDialog& d) { child<QPushButton>(d, "cmdDone")->click(); });
    // The editor entry stays last, so the new name has moved it from index 0 to 1.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(combo->count(), 2);

    // An ordinary entry marks the log modified and opens nothing.
    doc_->modified(false);
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(combo->currentText(), "J. Smith");
    EXPECT_TRUE(doc_->changeddata());
}

TEST_F(HeaderInputsTest, EnteringACompositeFieldOpensItsDialogOnce)
{
    // Each dialog cancelled; the focus passed on from Surface Elevation arrives in
    // Hammer Data, whose dialog opens as it does for a click or Tab.
    struct Case { int index; QStringList forms; };
    const Case cases[] = {{8, {"frmWater"}},
                          {11, {"frmDrillBit"}},
                          {17, {"frmElevation", "frmHammer"}},
                          {18, {"frmHammer"}}};
    for (const Case& c : cases) {
        const std::string form = c.forms.first().toStdString();
        // Focus is parked on input 7, which has no dialog, so that entering the next input is a
        // real focus change.
        doc_->inputvalue(7)->setFocus();
        QApplication::processEvents();
        doc_->modified(false);
        // One answer is needed for each expected dialog before the focus moves; input 17 needs
        // two, because cancelling its dialog leads on to the one of input 18.
        for (qsizetype i = 0; i < c.forms.size(); ++i)
            responder_.answerDialog([](QDialog& d) {
                if (auto* cancel = d.findChild<QPushButton*>("cmdCancel"))
                    cancel->click();
            });
        // Prompts add up over the cases, so each case compares from the count it started with: the
        // third starts at 2 and ends at 4.
        const size_t before = responder_.prompts().size();
        tabInto(c.index, Qt::MouseFocusReason);
        // Dialogs may open later than the focus change itself, so this waits up to three seconds
        // for the queued answers to be used.
        ASSERT_TRUE(QTest::qWaitFor([&] { return responder_.pending() == 0; }, 3000)) << form;
        ASSERT_EQ(responder_.prompts().size(), before + size_t(c.forms.size())) << form;
        for (qsizetype i = 0; i < c.forms.size(); ++i)
            EXPECT_EQ(responder_.prompts()[before + size_t(i)].text, c.forms[i]);
        EXPECT_FALSE(doc_->changeddata()) << form;  // cancelled: nothing changed
        // The focus has moved on, so the field does not open its dialog again.
        EXPECT_NE(focused(), doc_->inputvalue(c.index)) << form;
    }
    // The window's own focus moves open nothing.
    doc_->inputvalue(8)->setFocus();
    // A plain setFocus() reports Qt::OtherFocusReason, while tabInto passes the mouse or Tab
    // reason, and that difference decides whether a dialog opens.
    QApplication::processEvents();
    EXPECT_EQ(responder_.pending(), 0);
}

TEST_F(HeaderInputsTest, GroundwaterOkWritesTheTextAndCancelKeepsIt)
{
    doc_->inputvalue(8)->setEditText("5 feet ATD");
    // Only the waiting values are filled in. The "5 feet ATD" in the result comes from the text
    // already in the field, which the dialog has to read back.
    responder_.answerDialog([](QDialog& d) {
        child<QLineEdit>(d, "txtWait")->setText("7");
        child<QLineEdit>(d, "txtTime")->setText("24 hours");
        child<QPushButton>(d, "cmdOK")->click();
    });
    tabInto(8);
    EXPECT_EQ(doc_->inputvalue(8)->currentText(), "5 feet ATD, 7 feet after 24 hours");
    EXPECT_EQ(doc_->inputvalue(8)->lineEdit()->cursorPosition(), 0) << "a long text shows its beginning";

    // Leaving the field first makes the next tabInto enter it anew and open the dialog again.
    doc_->inputvalue(7)->setFocus();
    responder_.answerDialog([](QDialog& d) {
        child<QLineEdit>(d, "txtATD")->setText("1");
        child<QPushButton>(d, "cmdCancel")->click();
    });
    tabInto(8);
    EXPECT_EQ(doc_->inputvalue(8)->currentText(), "5 feet ATD, 7 feet after 24 hours");
}

// Counts the prompts: the message may come again whenever the field loses the
// focus (window switches included); what matters is that it never reopens the dialog.
class CountingResponder : public ui::DialogResponder {
public:
    // setDialogResponder hands back the responder that was active. It is kept and put back by the
    // destructor, so an instance can stand in for the fixture's responder within one test.
    CountingResponder() : previous_(ui::setDialogResponder(this)) {}
    ~CountingResponder() override { ui::setDialogResponder(previous_); }
    ui::Answer message(const ui::MessageRequest& request) override
    {
        order << "message: " + request.text;
        return ui::Answer::Ok;
    }
    QString input(const ui::InputRequest&) override { return {}; }
    ui::FileResult file(const ui::FileRequest&, bool) override { return {}; }
    bool printer(QPrinter&, const QString&) override { return false; }
    // Rejected is returned without running the dialog, which has the effect of an immediate
    // cancel.
    int dialog(QDialog& d) override
    {
        order << "dialog: " + d.objectName();
        return QDialog::Rejected;
    }
    // Messages and dialogs share one list so that their order relative to each other can be
    // checked.
    QStringList order;

private:
    ui::DialogResponder* previous_;
};

TEST_F(HeaderInputsTest, AMissingElevationIsAskedForAfterTheDialogWithoutReopeningIt)
{
    // With a casing value present and the elevation dialog cancelled, the elevation is still
    // missing, which brings up the message.
    doc_->txtCasing(0)->setText("102.5");
    CountingResponder counting;
    tabInto(17);
    QApplication::processEvents();
    // At least two, not exactly two, because the message may repeat; the number of dialogs is
    // checked separately below.
    ASSERT_GE(counting.order.size(), 2);
    EXPECT_EQ(counting.order[0], "dialog: frmElevation");
    EXPECT_EQ(counting.order[1], "message: Please make sure to input the surface elevation.");
    EXPECT_EQ(counting.order.filter("dialog:").size(), 1);
    EXPECT_EQ(focused(), doc_->inputvalue(17));
}

// The header inputs that have the focus after each press of key (with modifiers),
// from input `from`, until the focus leaves the header.
static QList<int> walk(QWidget* window, int from, Qt::KeyboardModifiers modifiers)
{
    QList<int> visited;
    // The limit ends the walk even if the focus never leaves the header.
    for (int press = 0; press < 40; ++press) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !window->isAncestorOf(focus))
            break;
        QTest::keyClick(focus, Qt::Key_Tab, modifiers);
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        // The focus is read again because a dialog opened by the key press may have moved it on.
        focus = QApplication::focusWidget();
        // A widget without this property gives 0, so 0 stands for anything that is not a header
        // input.
        const int index = focus ? focus->property("headerIndex").toInt() : 0;
        // The boxes beside the header inputs (figure, coordinates, units, date,
        // "Auto.") are passed on the way; anything else ends the header.
        bool beside = false;
        // The focus may sit on an inner part of a box, so the parents are searched for the known
        // names as well.
        for (QWidget* w = focus; w && !beside; w = w->parentWidget())
            beside = QStringList{"textFigure", "txtXCoord", "comboInput", "txtFigureDate", "txtYCoord", "comboOutput",
                                 "DTPicker1", "checkSampling", "checkDepth"}
                         .contains(w->objectName());
        if (index == 0 && beside)
            continue;
        // Arriving back at the starting input means the focus has gone round, which ends the walk
        // like leaving the header does.
        if (index == 0 || index == from)
            break;
        visited << index;
    }
    return visited;
}

TEST_F(HeaderInputsTest, TabAndShiftTabWalkTheWholeHeaderOpeningEachCompositeDialogOnce)
{
    CountingResponder counting;
    doc_->inputvalue(1)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Inputs 8, 11, 17 and 18 are missing because their dialogs have already passed the focus on
    // when the walk looks. Tab from 7 enters 8, frmWater is cancelled, and 9 is the next input
    // seen.
    EXPECT_EQ(walk(doc_.get(), 1, Qt::NoModifier), (QList<int>{2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 16}));
    EXPECT_EQ(counting.order,
              (QStringList{"dialog: frmWater", "dialog: frmDrillBit", "dialog: frmElevation", "dialog: frmHammer"}));

    counting.order.clear();
    doc_->inputvalue(16)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // The focus must be passed on in the direction of travel. If cancelling frmDrillBit always
    // moved forward, Shift+Tab from 12 would enter 11, land on 12 again and never reach 10. Inputs
    // 17 and 18 lie behind the start, so their dialogs do not appear.
    EXPECT_EQ(walk(doc_.get(), 16, Qt::ShiftModifier), (QList<int>{15, 14, 13, 12, 10, 9, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(counting.order, (QStringList{"dialog: frmDrillBit", "dialog: frmWater"}));
}

TEST_F(HeaderInputsTest, ArrowKeysDoNotStepThroughThePickList)
{
    headerPickLists[3] = {"P-1", "P-2"};
    // Called after the list is changed, so that the combo box can take up the new entries.
    doc_->readdefaults();
    QComboBox* combo = doc_->inputvalue(3);
    combo->setEditText("P-1");
    combo->setFocus();
    QApplication::processEvents();
    // A combo box normally steps through its entries on these keys, so the first Down would turn
    // P-1 into P-2. The text is checked after each press, not just at the end.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(combo->currentText(), "P-1");
    }
}

} // namespace
