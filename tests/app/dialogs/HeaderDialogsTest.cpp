// The groundwater, elevation, hammer and drill-bit dialogs driven through the
// dialog service: what they open with, what OK, Cancel and Close give back, and
// their editable type lists.
#include "core/ProgramState.h"
#include "dialogs/frmDrillBit.h"
#include "dialogs/frmEditList.h"
#include "dialogs/frmElevation.h"
#include "dialogs/frmHammer.h"
#include "dialogs/frmWater.h"
#include "core/DefaultsFile.h"
#include "core/Units.h"

#include <ui/ScriptedResponder.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace stratik;

namespace {

// Checks that four text-entry dialogs take a field's text apart on opening and put it together
// again on OK. Each static return...String call shows its dialog, a script queued earlier with the
// responder finds widgets by object name and works them, and the returned string is compared.
// Scripts are used in the order they were queued, and a dialog or message opened from within a
// script needs its own answer queued before the step that opens it. The type lists are globals the
// dialogs can change, so the fixture resets the program state around each test.
template <class T>
T* child(QDialog& d, const char* name)
{
    T* w = d.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QString text(QDialog& d, const char* name) { return child<QLineEdit>(d, name)->text(); }
bool checked(QDialog& d, const char* name) { return child<QRadioButton>(d, name)->isChecked(); }
void click(QDialog& d, const char* name) { child<QPushButton>(d, name)->click(); }

class HeaderDialogs : public ::testing::Test {
protected:
    // The reset runs before the test as well as after it, so neither an earlier test's lists nor
    // this one's can leak into another.
    void SetUp() override
    {
        resetProgramState();
        setUnits(kImperialUnits);
    }
    void TearDown() override { resetProgramState(); }
    // The words reach a dialog only where a test passes units_ on; calls without it use the
    // function's own default.
    void setUnits(const QString& system) { units_ = unitWordsFor(system, system); }

    UnitWords units_;

    // A member rather than a local, so that a script can capture this and queue further answers
    // while its dialog is open.
    ui::ScriptedResponder responder_;
};

TEST_F(HeaderDialogs, GroundwaterOpensOnTheTextAndOkBuildsIt)
{
    struct Case {
        QString system, text;
        // The number in the name of the optMeasured button expected to be checked on opening; the
        // strings after it are the expected box contents, and afterOk is what OK returns.
        int option;
        QString atd, wait, time, other, level, date;
        QString afterOk;
    };
    // The unit system decides how a text is read. "3 meters measured on May 5, 2004" splits into
    // level "3" and its date under metric units (option 4), but under imperial units "meters" does
    // not fit, so the whole text opens as free text (option 3). An empty text opens on option 0
    // with empty boxes.
    const Case cases[] = {
        {kImperialUnits, "5 feet ATD, 7 feet after 24 hours", 0, "5", "7", "24 hours", "", "", "",
         "5 feet ATD, 7 feet after 24 hours"},
        {kImperialUnits, "Not Encountered ATD", 1, "", "", "", "", "", "", "Not Encountered ATD"},
        {kImperialUnits, "Not Measured", 2, "", "", "", "", "", "", "Not Measured"},
        {kImperialUnits, "7 feet after 24 hours of continuous pumping", 3, "", "", "",
         "7 feet after 24 hours of continuous pumping", "", "", "7 feet after 24 hours of continuous pumping"},
        {kImperialUnits, "3 meters measured on May 5, 2004", 3, "", "", "", "3 meters measured on May 5, 2004", "",
         "", "3 meters measured on May 5, 2004"},
        {kMetricUnits, "3 meters measured on May 5, 2004", 4, "", "", "", "", "3", "May 5, 2004",
         "3 meters measured on May 5, 2004"},
        {kImperialUnits, "", 0, "", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        setUnits(c.system);
        responder_.answerDialog([&](QDialog& d) {
            // Option 3 gives the name "optMeasured(3)". The temporary byte array lives until the
            // end of the full expression, so the pointer passed to checked() stays valid during
            // the call.
            EXPECT_TRUE(checked(d, QStringLiteral("optMeasured(%1)").arg(c.option).toLatin1()));
            EXPECT_EQ(text(d, "txtATD"), c.atd);
            EXPECT_EQ(text(d, "txtWait"), c.wait);
            EXPECT_EQ(text(d, "txtTime"), c.time);
            EXPECT_EQ(text(d, "txtOther"), c.other);
            EXPECT_EQ(text(d, "txtDateLevel"), c.level);
            EXPECT_EQ(text(d, "txtDate"), c.date);
            // The boxes of the chosen mode are the ones that can be typed into.
            EXPECT_EQ(child<QLineEdit>(d, "txtOther")->isEnabled(), c.option == 3);
            EXPECT_EQ(child<QLineEdit>(d, "txtATD")->isEnabled(), c.option == 0);
            // The date box is hidden in the other modes, not just disabled. isVisibleTo asks
            // whether it would show along with the dialog, so the answer does not depend on the
            // dialog being on screen.
            EXPECT_EQ(child<QLineEdit>(d, "txtDate")->isVisibleTo(&d), c.option == 4);
            click(d, "cmdOK");
        });
        EXPECT_EQ(frmWater::returnWaterString(c.text, units_), c.afterOk);
    }
    EXPECT_EQ(responder_.prompts().back().title, "Groundwater Levels");
}

TEST_F(HeaderDialogs, GroundwaterTypingAReadingSelectsFormattedAndCancelKeepsTheText)
{
    responder_.answerDialog([](QDialog& d) {
        EXPECT_TRUE(checked(d, "optMeasured(2)"));
        // setText emits textChanged just as typing does, and that is enough to move the choice
        // from option 2 to option 0. The result then gets its unit word from the default units.
        child<QLineEdit>(d, "txtATD")->setText("4");
        EXPECT_TRUE(checked(d, "optMeasured(0)"));
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmWater::returnWaterString("Not Measured"), "4 feet ATD");

    // Both ways out are tried after real changes, so a dialog that returned its boxes instead of
    // the caller's text would be caught.
    for (bool byEsc : {false, true}) {
        responder_.answerDialog([byEsc](QDialog& d) {
            child<QRadioButton>(d, "optMeasured(1)")->click();
            child<QLineEdit>(d, "txtWait")->setText("9");
            if (byEsc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                click(d, "cmdCancel");
            // Checked inside the script, because the responder hides a dialog that is still open
            // afterwards and the difference would be lost.
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(frmWater::returnWaterString("5 feet ATD"), "5 feet ATD");
    }
}

TEST_F(HeaderDialogs, ElevationHammerAndDrillBitOpenOnTheirText)
{
    elevationTypeList = builtInElevationTypes();
    responder_.answerDialog([](QDialog& d) {
        EXPECT_EQ(text(d, "txtElevation"), "12.5");
        EXPECT_EQ(child<QComboBox>(d, "comboElevType")->currentText(), "MSL");
        EXPECT_EQ(child<QLabel>(d, "lblUnits")->text(), "feet");
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmElevation::returnElevationString("12.5 feet MSL"), "12.5 feet MSL");

    responder_.answerDialog([](QDialog& d) {
        EXPECT_TRUE(checked(d, "optHammerEntry(0)"));
        EXPECT_EQ(text(d, "txtWeight"), "140");
        // A missing number does not make the text free-form: the gap before "in drop" is read as
        // an empty drop, and OK writes the same gap back, both blanks included.
        EXPECT_EQ(text(d, "txtDrop"), "");
        EXPECT_EQ(child<QComboBox>(d, "cmbHammerData")->currentText(), "auto trip");
        EXPECT_FALSE(child<QLineEdit>(d, "txtHammer")->isEnabled());
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmHammer::returnHammerString("140 lb,  in drop, auto trip"), "140 lb,  in drop, auto trip");

    responder_.answerDialog([](QDialog& d) {
        EXPECT_TRUE(checked(d, "optHammerEntry(1)"));
        // Without the weight part the text does not fit the structured form, so all of it goes
        // into the free-text box.
        EXPECT_EQ(text(d, "txtHammer"), "30 in drop, auto trip");
        EXPECT_TRUE(child<QLineEdit>(d, "txtHammer")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(d, "txtWeight")->isEnabled());
        // Back to the structured entry: the boxes enable, and OK builds from them.
        child<QRadioButton>(d, "optHammerEntry(0)")->click();
        child<QLineEdit>(d, "txtWeight")->setText("140");
        child<QLineEdit>(d, "txtDrop")->setText("30");
        // The type combo is editable, so a type can be set as text without choosing a row; it
        // becomes the last part of "140 lb, 30 in drop, downhole".
        child<QComboBox>(d, "cmbHammerData")->setEditText("downhole");
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmHammer::returnHammerString("30 in drop, auto trip"), "140 lb, 30 in drop, downhole");

    responder_.answerDialog([](QDialog& d) {
        EXPECT_TRUE(checked(d, "optData(1)"));
        // The size is spelled out as a word, so the text is kept whole as a description and not
        // split into size and type.
        EXPECT_EQ(text(d, "txtBitDescription"), "six inch rock bit");
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmDrillBit::returnDrillBitString("six inch rock bit"), "six inch rock bit");

    // From here on units_ holds metric words, and both drill-bit calls below pass it, so
    // "centimeter" is recognized and only "15" lands in the size box.
    setUnits(kMetricUnits);
    responder_.answerDialog([](QDialog& d) {
        EXPECT_TRUE(checked(d, "optData(0)"));
        EXPECT_EQ(text(d, "txtBitSize"), "15");
        EXPECT_EQ(child<QLabel>(d, "lblUnit")->text(), "centimeter");
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmDrillBit::returnDrillBitString("15 centimeter tricone bit", units_), "15 centimeter tricone bit");
    // The short unit word would come back as the long one: the text opens as free text.
    responder_.answerDialog([](QDialog& d) {
        EXPECT_TRUE(checked(d, "optData(1)"));
        EXPECT_EQ(text(d, "txtBitDescription"), "15 cm tricone bit");
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmDrillBit::returnDrillBitString("15 cm tricone bit", units_), "15 cm tricone bit");
}

TEST_F(HeaderDialogs, ClosingWithoutOkReturnsTheCallersText)
{
    // The responder hides the dialog without a button: as closing it from its title bar.
    for (int k = 0; k < 3; ++k)
        responder_.answerDialog([](QDialog& d) {
            for (QLineEdit* box : d.findChildren<QLineEdit*>())
                if (box->isEnabled())
                    box->setText("1");
        });
    EXPECT_EQ(frmElevation::returnElevationString("12.5 feet MSL"), "12.5 feet MSL");
    EXPECT_EQ(frmHammer::returnHammerString("140 lb, 30 in drop, rope & cathead"), "140 lb, 30 in drop, rope & cathead");
    EXPECT_EQ(frmDrillBit::returnDrillBitString("6 inch tricone bit"), "6 inch tricone bit");
}

// OK on a dialog left as it opened gives the text back byte for byte, blanks and all.
TEST_F(HeaderDialogs, OkOnAnUntouchedDialogGivesTheTextBackAsItWas)
{
    // The outer and doubled blanks would be lost if OK rebuilt the text from the boxes, so an
    // exact match shows that an untouched dialog hands back its input.
    const QString texts[] = {"  14.5 feet ATD  ", "  Not Encountered", "5 feet ATD,  7 feet after 24 hours"};
    for (const QString& text : texts) {
        responder_.answerDialog([](QDialog& d) { click(d, "cmdOK"); });
        EXPECT_EQ(frmWater::returnWaterString(text), text);
    }
    responder_.answerDialog([](QDialog& d) { click(d, "cmdOK"); });
    EXPECT_EQ(frmElevation::returnElevationString("  12.5 feet MSL "), "  12.5 feet MSL ");
}

// Choosing "Other (freeform)" starts the free text from the field's text.
TEST_F(HeaderDialogs, FreeformGroundwaterStartsWithTheCurrentText)
{
    responder_.answerDialog([](QDialog& d) {
        child<QRadioButton>(d, "optMeasured(3)")->click();
        EXPECT_EQ(text(d, "txtOther"), "5 feet ATD");
        child<QLineEdit>(d, "txtOther")->setText("5 feet ATD, caving at 12 feet");
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmWater::returnWaterString("5 feet ATD"), "5 feet ATD, caving at 12 feet");
}

TEST_F(HeaderDialogs, AddEditListEditsTheTypeListAndPicksTheEntry)
{
    hammerTypeList = builtInHammerTypes();
    // Captures this because the editor's script is queued from within this one, before the signal
    // that opens the editor.
    responder_.answerDialog([this](QDialog& d) {
        auto* combo = child<QComboBox>(d, "cmbHammerData");
        // Three built-in types plus the add/edit entry, which comes last, at index 3.
        ASSERT_EQ(combo->count(), 4);
        EXPECT_EQ(combo->itemText(3), kAddEditList);
        responder_.answerDialog([](QDialog& editor) {
            auto* list = child<QListWidget>(editor, "DragList");
            // The editor gets the types alone; the add/edit entry is not among them.
            EXPECT_EQ(list->count(), 3);
            child<QLineEdit>(editor, "txtItem")->setText(" wireline ");
            click(editor, "cmdDone");
        });
        combo->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is sent by hand. The emit returns once the editor has closed, so the checks below
        // see the new list: four types, with the add/edit entry moved to index 4.
        emit combo->activated(3);
        EXPECT_EQ(combo->currentText(), "wireline");
        EXPECT_EQ(combo->count(), 5);
        EXPECT_EQ(combo->itemText(4), kAddEditList);
        click(d, "cmdOK");
    });
    // With no weight and no drop given, the result is the type alone, without "lb" or "in drop".
    // The global list keeps the new type, trimmed, for later dialogs.
    EXPECT_EQ(frmHammer::returnHammerString(""), "wireline");
    EXPECT_EQ(hammerTypeList, (QStringList{"rope & cathead", "downhole", "auto trip", "wireline"}));

    // Leaving the editor without a choice empties the combo's text; the list stays.
    elevationTypeList = {};
    responder_.answerDialog([this](QDialog& d) {
        auto* combo = child<QComboBox>(d, "comboElevType");
        // With no types the combo holds just the add/edit entry, now at index 0.
        EXPECT_EQ(combo->count(), 1);
        responder_.answerDialog([](QDialog& editor) { click(editor, "cmdDone"); });
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        EXPECT_EQ(combo->currentText(), "");
        EXPECT_EQ(combo->count(), 1);
        responder_.answerMessage(ui::Answer::Yes);  // OK asks before it empties the text
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmElevation::returnElevationString("MSL"), "");
    // The list compares equal to one blank entry, not to an empty list.
    EXPECT_EQ(elevationTypeList, QStringList{QString()});
}

} // namespace

// Choosing the free-form option takes the keys into its box, which starts from the
// text the entry makes; OK never empties a text without asking.
TEST_F(HeaderDialogs, TheFreeFormOptionTakesTheTypingAndOkAsksBeforeEmptying)
{
    struct Case {
        const char* form;
        // Returning from a free entry box is tested alike for both dialogs through this pointer.
        // Its type selects the overload taking a parent widget, as returnDrillBitString also has
        // one taking unit words. Default arguments do not apply through a pointer, hence the
        // explicit nullptr in the calls.
        QString (*open)(const QString&, QWidget*);
        const char* text;
        const char* freeOption;
        const char* freeBox;
        const char* structuredBox;
    };
    const Case cases[] = {
        {"frmDrillBit", &frmDrillBit::returnDrillBitString, "8 inch hollow-stem auger", "optData(1)",
         "txtBitDescription", "txtBitSize"},
        {"frmHammer", &frmHammer::returnHammerString, "140 lb, 30 in drop, auto trip", "optHammerEntry(1)",
         "txtHammer", "txtWeight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The free text is edited from the entry's text.
        responder_.answerDialog([&](QDialog& d) {
            child<QRadioButton>(d, c.freeOption)->click();
            // Choosing the option must move the focus too, since the keys below go to whichever
            // widget holds it. They must also land after the copied text: if that text were
            // selected, ", worn" would replace it.
            EXPECT_EQ(d.focusWidget(), child<QLineEdit>(d, c.freeBox));
            EXPECT_EQ(text(d, c.freeBox), c.text);
            QTest::keyClicks(d.focusWidget(), ", worn");
            click(d, "cmdOK");
        });
        EXPECT_EQ(c.open(c.text, nullptr), QString(c.text) + ", worn");

        // Emptied: OK asks; No keeps the dialog on the box, Yes empties the field.
        responder_.answerDialog([&](QDialog& d) {
            child<QRadioButton>(d, c.freeOption)->click();
            child<QLineEdit>(d, c.freeBox)->clear();
            // Queued just before the click, because OK asks its question while the click is still
            // being handled.
            responder_.answerMessage(ui::Answer::No);
            click(d, "cmdOK");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), child<QLineEdit>(d, c.freeBox));
            // Fills the box again, so that the switch to the structured option and back starts
            // from a text that is not empty.
            QTest::keyClicks(d.focusWidget(), "x");
            // Wrapping one side in QString compares the characters; two plain const char pointers
            // would compare addresses. The name picks the structured option of the dialog under
            // test, and the focus must follow to that option's first box.
            child<QRadioButton>(d, c.freeOption == QString("optData(1)") ? "optData(0)" : "optHammerEntry(0)")->click();
            EXPECT_EQ(d.focusWidget(), child<QLineEdit>(d, c.structuredBox));
            child<QRadioButton>(d, c.freeOption)->click();
            // Coming back may have filled the box from the entry again, so it is cleared once more
            // before the Yes round.
            child<QLineEdit>(d, c.freeBox)->clear();
            responder_.answerMessage(ui::Answer::Yes);
            click(d, "cmdOK");
        });
        EXPECT_EQ(c.open(c.text, nullptr), "");
        // The question has to quote the text that would be lost, so the user can see what a Yes
        // removes.
        EXPECT_TRUE(responder_.messageTexts().last().contains(c.text)) << responder_.messageTexts().last().toStdString();
    }
}
