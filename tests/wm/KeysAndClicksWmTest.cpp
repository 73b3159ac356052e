// Keys and clicks on a real desktop change only what the user meant: the header's
// Tab walk, the composite header dialogs, the symbol and backfill lists, Esc and
// the close box on the dialogs, and a click on a template.
#include "WmFixture.h"
#include "core/TemplateState.h"

#include "dialogs/frmCustomHeader.h"
#include "dialogs/frmDrillBit.h"
#include "dialogs/frmElevation.h"
#include "dialogs/frmHammer.h"
#include "dialogs/frmLayers.h"
#include "dialogs/frmSamples.h"
#include "dialogs/frmWater.h"
#include "main/IndexedTree.h"
#include "templates/frmCustomize.h"

#include <grid/QV_Grid.h>
#include <preview/frmPrintPreview.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QTabBar>
#include <QTableView>

#include <functional>

using namespace stratik;

namespace {

class KeysAndClicksWmTest : public WmMainWindowTest {
protected:
    // The control that holds the keyboard, named as the window names it (a combo's
    // line edit by its combo).
    static QString focusName()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return "<none>";
        if (w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()))
            w = w->parentWidget();
        for (QWidget* up = w; up; up = up->parentWidget())
            if (qobject_cast<QV_Grid*>(up))
                return up->objectName();
        return w->objectName();
    }
    // The next dialog opened is handled by script once it holds the keyboard.
    void whenDialogOpens(std::function<void(QDialog&)> script)
    {
        responder_.answerDialog([script](QDialog& d) {
            EXPECT_TRUE(realinput::holdsKeyboard(&d)) << d.objectName().toStdString();
            script(d);
            QTest::qWaitFor([&] { return !d.isVisible(); }, 3000);
        });
    }
};

} // namespace

TEST_F(KeysAndClicksWmTest, TabReachesEveryInputOfTheHeaderOnceInReadingOrder)
{
    for (int i = 0; i < 4; ++i)  // groundwater, drill bit, elevation, hammer: each dialog opens and Esc closes it
        whenDialogOpens([](QDialog&) { realinput::key("Escape"); });
    realinput::click(doc()->inputvalue(1));
    QStringList walk{focusName()};
    for (int step = 0; step < 40 && walk.last() != "QV_Grid1"; ++step) {
        realinput::key("Tab");
        QTest::qWait(100);
        // A composite field's dialog has closed meanwhile: the focus it passed on shows
        // once the window manager has given the document window back the keyboard.
        QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000);
        walk << focusName();
    }
    const QStringList expected = {
        "inputvalue(1)", "inputvalue(2)", "inputvalue(3)", "inputvalue(4)", "textFigure", "txtXCoord", "comboInput",
        "txtFigureDate", "txtYCoord", "comboOutput", "inputvalue(5)", "DTPicker1", "inputvalue(6)",
        "inputvalue(7)", "inputvalue(9)", "inputvalue(10)", "inputvalue(12)", "inputvalue(13)", "checkSampling",
        "inputvalue(14)", "inputvalue(15)", "inputvalue(16)", "checkDepth", "TabStrip1", "cmbFontDefault", "QV_Grid1"};
    // The composite fields (8, 11, 17, 18) pass the focus on once their dialog closes.
    EXPECT_EQ(walk, expected) << walk.join(", ").toStdString();
    const QStringList dialogs = [&] {
        QStringList names;
        for (const auto& p : responder_.prompts())
            names << p.text;
        return names;
    }();
    EXPECT_EQ(dialogs, (QStringList{"frmWater", "frmDrillBit", "frmElevation", "frmHammer"}));
}

TEST_F(KeysAndClicksWmTest, CompositeDialogsTakeTheFirstKeystrokesAndAnUntouchedOkChangesNothing)
{
    struct Case {
        int field;
        const char* before;
        const char* keys;  // typed at once, then Return
        const char* after;
        bool modified;
    };
    const Case cases[] = {
        {17, "100 feet MSL", "250", "250 feet MSL", true},
        {17, "100 feet MSL", "", "100 feet MSL", false},
        {8, "  14.5 ft ATD  ", "", "  14.5 ft ATD  ", false},
        {17, "  approx. 12 feet  ", "", "  approx. 12 feet  ", false},
        {11, "8 inch hollow-stem auger", "", "8 inch hollow-stem auger", false},
        {11, "8 inch hollow-stem auger", "6", "6 inch hollow-stem auger", true},
        {18, "140 lb, 30 in drop, Automatic", "", "140 lb, 30 in drop, Automatic", false},
    };
    for (const Case& c : cases) {
        doc()->inputvalue(c.field)->setEditText(c.before);
        doc()->modified(false);
        doc()->inputvalue(1)->setFocus();
        QString focusInDialog;
        whenDialogOpens([&](QDialog& d) {
            focusInDialog = d.focusWidget() ? d.focusWidget()->objectName() : "<none>";
            if (*c.keys)
                realinput::type(c.keys);
            realinput::key("Return");
        });
        // Surface Elevation passes the focus on to Hammer Data, whose dialog opens then.
        if (c.field == 17)
            whenDialogOpens([](QDialog&) { realinput::key("Escape"); });
        // Opened by a click on the field, as the user does.
        realinput::click(doc()->inputvalue(c.field));
        ASSERT_TRUE(QTest::qWaitFor([&] { return responder_.pending() == 0; }, 5000)) << c.field;
        QTest::qWait(200);
        EXPECT_EQ(doc()->inputvalue(c.field)->currentText(), c.after) << c.field << " " << c.before;
        EXPECT_EQ(doc()->changeddata(), c.modified) << c.field << " " << c.before;
        EXPECT_TRUE(focusInDialog.startsWith("txt")) << c.field << ": " << focusInDialog.toStdString();
    }
}

// The focus arriving in a composite field opens its dialog whichever way it came: by
// Tab, by a click, or passed on by the dialog of the field before it.
TEST_F(KeysAndClicksWmTest, OkOnSurfaceElevationOpensTheHammerDialogForTheNextKeys)
{
    doc()->inputvalue(17)->setEditText("100 feet MSL");
    doc()->inputvalue(18)->setEditText("140 lb, 30 in drop, auto trip");
    doc()->modified(false);
    whenDialogOpens([](QDialog&) { realinput::key("Return"); });
    QString typedInto;
    whenDialogOpens([&](QDialog& d) {
        realinput::type("150");
        typedInto = d.objectName();
        realinput::key("Escape");
    });
    realinput::click(doc()->inputvalue(17));
    ASSERT_TRUE(QTest::qWaitFor([&] { return responder_.pending() == 0; }, 10000));
    const QStringList forms = [&] {
        QStringList names;
        for (const auto& p : responder_.prompts())
            names << p.text;
        return names;
    }();
    EXPECT_EQ(forms, (QStringList{"frmElevation", "frmHammer"}));
    EXPECT_EQ(typedInto, "frmHammer");
    EXPECT_EQ(doc()->inputvalue(18)->currentText(), "140 lb, 30 in drop, auto trip");
    EXPECT_FALSE(doc()->changeddata());
}

TEST_F(KeysAndClicksWmTest, TheFreeFormDrillBitOptionTakesTheTyping)
{
    doc()->inputvalue(11)->setEditText("8 inch hollow-stem auger");
    whenDialogOpens([](QDialog& d) {
        realinput::click(d.findChild<QWidget*>("optData(1)"));
        realinput::type(", worn");
        realinput::key("Return");
    });
    realinput::click(doc()->inputvalue(11));
    ASSERT_TRUE(QTest::qWaitFor([&] { return responder_.pending() == 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return doc()->inputvalue(11)->currentText() == "8 inch hollow-stem auger, worn"; }, 3000))
        << doc()->inputvalue(11)->currentText().toStdString();
}

// The caret at the start of "Log of Boring", two tabs clicked, then typing: no
// header box takes the keys.
TEST_F(KeysAndClicksWmTest, KeysTypedAfterAClickOnATabChangeNoHeaderBox)
{
    doc()->inputvalue(4)->setEditText("B-3");
    doc()->textFigure()->setText("A-3");
    doc()->inputvalue(1)->setEditText("Harbor Point");
    doc()->modified(false);
    realinput::click(doc()->inputvalue(4));
    realinput::key("Home");
    realinput::clickAt(tabCentre(doc()->TabStrip1(), "Well Completion"));
    realinput::clickAt(tabCentre(doc()->TabStrip1(), "Samples and Remarks"));
    realinput::type("x");
    EXPECT_FALSE(doc()->changeddata());
    // Tab goes on from the tabs, not from the box the caret was in.
    realinput::key("Tab");
    realinput::type("y");
    EXPECT_EQ(doc()->inputvalue(4)->currentText(), "B-3");
    EXPECT_EQ(doc()->textFigure()->text(), "A-3");
    EXPECT_EQ(doc()->inputvalue(1)->currentText(), "Harbor Point");
}

// Tab walking the header and Enter in an unchanged box change no value.
TEST_F(KeysAndClicksWmTest, TabOrEnterAloneLeavesTheLogUnmodified)
{
    const QStringList texts = {"Harbor Point", "Oakland, CA", "24-117", "B-3"};
    for (int i = 1; i <= 4; ++i) {
        doc()->inputvalue(i)->insertItem(0, texts[i - 1]);  // the texts are pick-list entries too
        doc()->inputvalue(i)->setEditText(texts[i - 1]);
    }
    doc()->modified(false);
    realinput::click(doc()->inputvalue(1));
    for (int i = 0; i < 4; ++i)
        realinput::key("Tab");
    realinput::click(doc()->inputvalue(4));
    realinput::key("Return");
    realinput::key("Tab");
    EXPECT_FALSE(doc()->changeddata());
    realinput::click(doc()->inputvalue(4));
    realinput::key("End");
    realinput::type("a");
    EXPECT_TRUE(doc()->changeddata());
    EXPECT_EQ(doc()->inputvalue(4)->currentText(), "B-3a");
}

TEST_F(KeysAndClicksWmTest, TheDrillBitDialogHasOkAsDefaultAndACancel)
{
    doc()->inputvalue(11)->setEditText("8 inch hollow-stem auger");
    doc()->modified(false);
    whenDialogOpens([](QDialog& d) {
        auto* cancel = d.findChild<QPushButton*>("cmdCancel");
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(d.findChild<QPushButton*>("cmdOK")->isDefault());
        realinput::type("12");
        realinput::click(cancel);
    });
    realinput::click(doc()->inputvalue(11));
    ASSERT_TRUE(QTest::qWaitFor([&] { return responder_.pending() == 0; }, 5000));
    EXPECT_EQ(doc()->inputvalue(11)->currentText(), "8 inch hollow-stem auger");
    EXPECT_FALSE(doc()->changeddata());
}

TEST_F(KeysAndClicksWmTest, EscAndTheCloseBoxActAsCancelOnEveryDialog)
{
    using Make = std::function<QWidget*()>;
    const std::pair<const char*, Make> dialogs[] = {
        {"frmLayers", [] { return new frmLayers(nullptr); }},
        {"frmSamples", [] { return new frmSamples(nullptr); }},
        {"frmWater", [] { return new frmWater; }},
        {"frmElevation", [] { return new frmElevation; }},
        {"frmHammer", [] { return new frmHammer; }},
        {"frmDrillBit", [] { return new frmDrillBit; }},
        {"frmCustomHeader", [] { return new frmCustomHeader; }},
        {"frmCustomize",
         [this] {
             auto* editor = new frmCustomize(main_.get(), &currentTemplate());
             editor->fillfields(home_.file("templates/Standard Boring Log.tpl"));
             return editor;
         }},
        {"frmPrintPreview", [] { return frmPrintPreview::instance(); }},
    };
    for (const auto& [name, make] : dialogs)
        for (const char* way : {"Escape", "alt+F4"}) {
            QPointer<QWidget> w = make();
            w->show();
            ASSERT_TRUE(realinput::holdsKeyboard(w)) << name;
            realinput::key(way);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 3000)) << name << " " << way;
            if (w && !w->testAttribute(Qt::WA_DeleteOnClose))
                delete w.data();
        }
}

TEST_F(KeysAndClicksWmTest, TheLayerDialogAsksBeforeEscDropsAnEditedRow)
{
    frmLayers dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(realinput::holdsKeyboard(&dialog));
    dialog.showRow(dialog.getproperties());  // an empty row, as the dialog opens on one
    auto* top = dialog.findChild<QLineEdit*>("txtTop");
    ASSERT_NE(top, nullptr);
    top->setFocus();
    realinput::type("5");
    responder_.answerMessage(ui::Answer::Cancel);  // stays
    realinput::key("Escape");
    EXPECT_TRUE(dialog.isVisible());
    responder_.answerMessage(ui::Answer::No);  // drops the row
    realinput::key("Escape");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 3000));
    EXPECT_EQ(responder_.messageTexts(), (QStringList{"Keep the changes made to this layer?",
                                                       "Keep the changes made to this layer?"}));
}

TEST_F(KeysAndClicksWmTest, ASymbolTypedIntoTheOpenListIsKeptByTabAsByReturn)
{
    for (const char* leave : {"Tab", "Return"}) {
        frmLayers dialog(nullptr);
        dialog.show();
        ASSERT_TRUE(realinput::holdsKeyboard(&dialog));
        auto* symbols = dialog.findChild<QComboBox*>("comboUSCS");
        // Tabbing into the box opens its list.
        dialog.findChild<QLineEdit*>("txtTop")->setFocus();
        for (int i = 0; i < 30 && !symbols->view()->isVisible(); ++i)
            realinput::key("Tab");
        ASSERT_TRUE(QTest::qWaitFor([&] { return symbols->view()->isVisible(); }, 3000));
        realinput::type("SM");
        realinput::key(leave);
        EXPECT_EQ(symbols->currentText(), "SM") << leave;
        EXPECT_TRUE(dialog.getproperties().contains("SM")) << leave;
    }
}

// On a new row after an "SP" row, "SW" typed into the open list is SW, not a longer
// symbol found on from SP; a symbol the list lacks is kept as typed and named.
TEST_F(KeysAndClicksWmTest, TheSymbolTypedIntoTheListIsTheOneStored)
{
    QV_Grid* layers = doc()->QV_Grid1();
    const QStringList first{"0", "Known (-----)", "", "SP", "", "Poorly graded sand"};
    for (int i = 0; i < first.size(); ++i)
        layers->TextMatrix(1, i + 1, first[i]);
    // Tabs from the top into the symbol box; its list opens there.
    const auto typeSymbol = [](QDialog& d, const QString& top, const QString& symbol) {
        auto* symbols = d.findChild<QComboBox*>("comboUSCS");
        d.findChild<QLineEdit*>("txtTop")->setFocus();
        realinput::type(top);
        for (int i = 0; i < 30 && !symbols->view()->isVisible(); ++i)
            realinput::key("Tab");
        ASSERT_TRUE(QTest::qWaitFor([&] { return symbols->view()->isVisible(); }, 3000));
        realinput::type(symbol);
        realinput::key("Tab");
    };
    whenDialogOpens([&](QDialog& d) {
        realinput::click(d.findChild<QWidget*>("cmdNext"));
        typeSymbol(d, "2", "SW");
        realinput::click(d.findChild<QWidget*>("cmdNext"));
        responder_.answerMessage(ui::Answer::Ok);
        typeSymbol(d, "4", "XX");
        QTest::qWaitFor([&] { return responder_.pending() == 0; }, 3000);
        EXPECT_EQ(focusName(), "comboUSCS") << "the box that raised the message has the keyboard again";
        realinput::click(d.findChild<QWidget*>("cmdDone"));
    });
    realinput::clickAt(cellCentre(layers, 1, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return responder_.pending() == 0 && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(layers->TextMatrix(2, 4), "SW");
    EXPECT_EQ(layers->TextMatrix(3, 4), "XX");
    ASSERT_FALSE(responder_.messageTexts().isEmpty());
    EXPECT_EQ(responder_.messageTexts().last(), "\"XX\" is not in the list of soil and material types: it is kept as typed.");
}

TEST_F(KeysAndClicksWmTest, TypingInABackfillCellPicksFromItsListOrIsRefused)
{
    QTabBar* tabs = doc()->TabStrip1();
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabData(tab).toString() == "tabWell")
            tabs->setCurrentIndex(tab);
    QV_Grid* backfill = doc()->QV_GridBackfill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return backfill->isVisible(); }, 3000));
    struct Case {
        int row;
        const char* typed;
        const char* stored;
        bool refused;
    };
    const Case cases[] = {
        {1, "Concrete", "Concrete", false},
        {2, "cut", "Cuttings", false},      // type-ahead, whatever the case
        {3, "Bentonite p", "Bentonite plug", false},
        {4, "Mud", "", true},               // no such backfill
    };
    for (const Case& c : cases) {
        if (c.refused)
            responder_.answerMessage(ui::Answer::Ok);
        realinput::clickAt(cellCentre(backfill, c.row, 3));
        QTest::qWait(200);
        realinput::type(c.typed);
        realinput::key("Return");
        QTest::qWait(200);
        EXPECT_EQ(backfill->TextMatrix(c.row, 3), c.stored) << c.typed;
        if (c.refused) {
            ASSERT_FALSE(responder_.messageTexts().isEmpty()) << c.typed;
            EXPECT_TRUE(responder_.messageTexts().last().contains("Backfill")) << c.typed;
        }
    }
}

TEST_F(KeysAndClicksWmTest, AClickThatAppliesATemplateMarksTheLogModifiedAndARightClickOnlyOpensTheMenu)
{
    IndexedTree* templates = main_->findChild<IndexedTree*>("tvTemplates");
    ASSERT_NE(templates, nullptr);
    const auto nodeCentre = [&](const QString& name) {
        QTreeWidgetItem* item = templates->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        return templates->viewport()->mapToGlobal(templates->visualItemRect(item).center());
    };
    ASSERT_EQ(main_->currentTemplateName(), "Standard Boring Log");
    doc()->modified(false);
    realinput::clickAt(nodeCentre("Standard Well Log"));
    EXPECT_EQ(main_->currentTemplateName(), "Standard Well Log");
    EXPECT_TRUE(doc()->changeddata());

    doc()->modified(false);
    realinput::clickAt(nodeCentre("Standard Boring Log"), 3);
    QTest::qWait(200);
    realinput::key("Escape");
    EXPECT_EQ(main_->currentTemplateName(), "Standard Well Log");
    EXPECT_FALSE(doc()->changeddata());
}
