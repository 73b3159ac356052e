// Every form of the program, opened the way the program opens it, at its own
// starting size on a 1366 x 768 screen with the event loop running: no control
// outside its window, none over another, no caption wider than its control, no
// mnemonic shared. A picture of each is kept in tests/screenshots/forms/.
#include "FormFaults.h"
#include "core/TemplateState.h"
#include "MainTestSupport.h"

#include "core/ProgramState.h"
#include "core/modErrorHandler.h"
#include "dialogs/frmCustomHeader.h"
#include "dialogs/frmDrillBit.h"
#include "dialogs/frmEditList.h"
#include "dialogs/frmElevation.h"
#include "dialogs/frmHammer.h"
#include "dialogs/frmWater.h"
#include "document/frmDocument.h"
#include "main/frmAbout.h"
#include "main/frmMain.h"
#include "print/PrintDialogForm.h"
#include "print/PrintJob.h"
#include "render/HatchPattern.h"
#include "spell/frmSpellCheck.h"
#include "templates/frmCustomize.h"

#include <draw/PrinterSettings.h>
#include <grid/QV_Grid.h>
#include <preview/frmPrintPreview.h>
#include <registry/settings.h>
#include <ui/Dialogs.h>
#include <ui/ScriptedResponder.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

using namespace stratik;

namespace {

// Runs the program's real main window against a freshly installed folder and sample document, and
// drives its forms as a user would. SetUp leaves one sample document open, and the tests then open
// dialogs through menu calls, grid clicks or the forms' own entry functions. A modal dialog blocks
// its caller, so what is to happen inside it is queued on the responder beforehand and runs while
// the dialog is up. Queued answers that no dialog used stay in pending(), which is why tests end
// by expecting zero. Later tests measure particular promises: boxes wide enough for their texts,
// buttons that hold still, a centred page, inputs reachable in tiled windows.
class EveryFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sample_ = home_.installAsShipped();
        main_ = std::make_unique<frmMain>();
        main_->show();
        // Sizes and positions are only meaningful once the window is on screen. A failed ASSERT
        // here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
        main_->LoadNewDoc();
        // The file name is queued before the menu call because the call asks for it while it runs.
        responder_.answerFile(sample_);
        ASSERT_TRUE(main_->mnuFileOpen_Click());
        QTest::qWait(50);
    }

    // File > Print with "Preview" pressed in the print dialog: the preview window.
    frmPrintPreview* previewThroughPrintDialog()
    {
        // The printer choice is program-wide state, so it is put back to a default-built one to
        // keep an earlier choice out of this run.
        printerChoice() = draw::PrinterSettings();
        // The click happens inside the dialog that mnuFilePrint_Click opens. By the time that call
        // returns, the preview is looked up through existing(), and callers check the result for
        // null.
        responder_.answerDialog([](QDialog& d) { d.findChild<QPushButton*>("cmdPreview")->click(); });
        main_->mnuFilePrint_Click();
        return frmPrintPreview::existing();
    }
    void TearDown() override
    {
        // The preview is a window of its own, found through existing() and not held by the
        // fixture, so it is closed here while the main window still exists.
        if (frmPrintPreview* preview = frmPrintPreview::existing())
            preview->close();
        // The windows go before the program state is reset, so no form is alive to use that state
        // while it is being replaced.
        main_.reset();
        resetProgramState();
    }

    // Checks the form as it stands and keeps its picture.
    void check(QWidget* form, const QString& name, const QStringList& exempt = {})
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->window())) << name.toStdString();
        QTest::qWait(50);
        // A document window is embedded in the workspace and is not a window of its own, so only
        // top-level forms are compared with the screen. The frame geometry is used so that title
        // bar and borders count too.
        if (form->isWindow()) {
            const QRect screen = form->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(form->frameGeometry())) << name.toStdString() << " reaches off the screen";
        }
        keepPicture(form, name);
        const QStringList faults = formFaultsOnEveryTab(form, exempt);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
        keepPicture(form, name);
    }
    // The dialog the next call shows through the dialog service is checked, then closed.
    void checkNextDialog(const QString& name)
    {
        // The lambda runs after this function has returned, so name is captured by value. Call
        // this directly before the call that opens the dialog, since answers are not matched by
        // name.
        responder_.answerDialog([this, name](QDialog& d) { check(&d, name); });
    }
    // Reads the global at each call, so the result can change when another document is opened or
    // activated.
    frmDocument* doc() const { return activeDocument; }

    // Members are destroyed in reverse order, so the program folder outlives the responder and the
    // main window declared after it.
    TestProgramFolder home_;
    ui::ScriptedResponder responder_;
    std::unique_ptr<frmMain> main_;
    QString sample_;
};

TEST_F(EveryFormTest, TheMainAndDocumentWindows)
{
    const QRect screen = main_->screen()->availableGeometry();
    // Integer form of "at least 80 percent": with 1366 pixels available, the width times 10 must
    // reach 10928, so 1093 passes and 1092 fails.
    EXPECT_GE(main_->width() * 10, screen.width() * 8) << "the main window takes a good share of the screen";
    EXPECT_GE(main_->height() * 10, screen.height() * 8);
    check(main_.get(), "main window");
    // The calendar button sits on the right end of the date box.
    check(doc(), "document window", {"DTPicker1 over inputvalue(5)"});
    // Every new window lies inside the workspace.
    for (int i = 0; i < 3; ++i) {
        frmDocument* added = main_->LoadNewDoc();
        QTest::qWait(20);
        // The document's parent is the frame the workspace moves about. Its geometry is in the
        // coordinates of the workspace's viewport, so the two rectangles compare without mapping.
        auto* window = qobject_cast<QMdiSubWindow*>(added->parentWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(main_->mdiArea()->viewport()->rect().contains(window->geometry()))
            << "window " << i << " at " << window->geometry().x() << "," << window->geometry().y() << " "
            << window->width() << "x" << window->height();
    }
}

TEST_F(EveryFormTest, TheRecordDialogs)
{
    struct Case { int tab; QV_Grid* grid; const char* name; };
    const Case cases[] = {{0, doc()->QV_Grid1(), "Soil Layer Input"},
                          {1, doc()->QV_Grid2(), "Sample and Laboratory Data Input"},
                          {2, doc()->QV_Grid3(), "Image Input"}};
    for (const Case& c : cases) {
        // The grid's tab must be in front and laid out before the click, because the cell's
        // rectangle is taken from the visible view.
        doc()->TabStrip1()->setCurrentIndex(c.tab);
        QTest::qWait(20);
        auto* view = c.grid->findChild<QAbstractItemView*>("MSFlexGrid1");
        checkNextDialog(c.name);
        const QModelIndex cell = view->model()->index(1, 1);
        // visualRect gives viewport coordinates, so the click is sent to the viewport and not to
        // the view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QTest::qWait(20);
        // A click that opened no dialog would leave its answer queued, and the next case would
        // then be checked under the wrong name. Checking inside the loop names the case that
        // failed.
        EXPECT_EQ(responder_.pending(), 0) << c.name;
    }
}

TEST_F(EveryFormTest, TheHeaderDialogsAndThePickListEditor)
{
    checkNextDialog("Groundwater");
    // Returns once the dialog has been checked and closed, so each answer is used up before the
    // next is queued.
    frmWater::returnWaterString("5 feet ATD, 7 feet after 24 hours", doc());
    checkNextDialog("Elevation");
    frmElevation::returnElevationString("102.2 feet MSL", doc());
    checkNextDialog("Hammer");
    frmHammer::returnHammerString("140 lb, 30 in drop, rope & cathead", doc());
    checkNextDialog("Drill Bit");
    frmDrillBit::returnDrillBitString("8 inch hollow-stem auger", doc());
    checkNextDialog("Edit List");
    frmEditList::returnitems({"hollow-stem auger", "rotary wash"}, doc());
    checkNextDialog("Modify Header Text");
    frmCustomHeader header(doc());
    // Set before the dialog is run, so the layout is checked with this option on.
    header.showLabelWidth(true);
    ui::execDialog(header);
    EXPECT_EQ(responder_.pending(), 0);
}

TEST_F(EveryFormTest, PrintingOptionsTemplateCustomizationAndSpellCheck)
{
    checkNextDialog("Printing Options");
    PrintDialogForm options(main_.get());
    options.returnval(1, false, "Key to Log of Boring", "1");

    checkNextDialog("Template Customization");
    frmCustomize editor(main_.get(), &currentTemplate());
    // The template has to be loaded before the dialog runs, otherwise the check would judge a form
    // without its contents.
    ASSERT_TRUE(editor.fillfields(home_.file("templates/Standard Boring Log.tpl")));
    ui::execDialog(editor);

    home_.write("dictionary.txt", "the\r\nproject\r\n");
    frmSpellCheck spell(doc(), home_.file("dictionary.txt"));
    // Shown without blocking, so it is checked directly and needs no queued answer.
    spell.show();
    check(&spell, "Spell Check");
    EXPECT_EQ(responder_.pending(), 0);
}

TEST_F(EveryFormTest, ThePreviewAboutAndErrorForms)
{
    frmPrintPreview* preview = previewThroughPrintDialog();
    ASSERT_NE(preview, nullptr);
    // The page scrolls under the window's edges and scroll bars.
    check(preview, "Print Preview", {"Picture1", "Picture1 over HScroll1", "Picture1 over VScroll1"});

    checkNextDialog("About");
    main_->mnuHelpAbout_Click();
    checkNextDialog("Error Report");
    showErrorForm("Stratik", "The file could not be read.", home_.file("data/sample.stk"), true);
    checkNextDialog("Contact");
    showContactForm("Stratik");
    EXPECT_EQ(responder_.pending(), 0);
}

} // namespace

namespace {

// The pixels a cell text needs in a box: the text and the box's inner margins.
int needed(const QWidget* box, const QString& text) { return box->fontMetrics().horizontalAdvance(text) + 8; }

TEST_F(EveryFormTest, BoxesShowTheWholeTextsTheyAreMeantFor)
{
    // Sample boxes: a blow count of three values, a designation.
    doc()->TabStrip1()->setCurrentIndex(1);
    QTest::qWait(20);
    auto* view = doc()->QV_Grid2()->findChild<QAbstractItemView*>("MSFlexGrid1");
    responder_.answerDialog([](QDialog& d) {
        for (const char* name : {"txtBlows", "txtDesignation", "txtTop", "txtLength", "txtLab(0)"}) {
            // An ASSERT inside a queued answer leaves only the lambda. The test goes on after the
            // dialog, with the failure recorded.
            auto* box = d.findChild<QLineEdit*>(name);
            ASSERT_NE(box, nullptr) << name;
            EXPECT_GE(box->width(), needed(box, "16-24-30")) << name;
        }
        // Read before the resize, so that growth is judged against the starting width.
        const int before = d.findChild<QLineEdit*>("txtBlows")->width();
        d.resize(d.width() + 200, d.height());
        // A window manager resizes the window in its own time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.findChild<QLineEdit*>("txtBlows")->width() > before; }, 3000))
            << "the boxes grow with the dialog";
    });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 1)).center());
    QTest::qWait(20);

    // The drill bit's type list shows its longest type.
    responder_.answerDialog([](QDialog& d) {
        auto* type = d.findChild<QComboBox*>("cmbBitType");
        // The inner line edit is measured, not the whole combo box, because the drop-down arrow
        // takes part of the width.
        EXPECT_GE(type->lineEdit()->width(), needed(type, "hollow-stem auger"));
    });
    frmDrillBit::returnDrillBitString("8 inch hollow-stem auger", doc());

    // Modify Header Text: the focus in the box the user edits; reference boxes look read-only.
    responder_.answerDialog([](QDialog& d) {
        // Qt reports no focus widget until one of the application's windows is active, so
        // activation is awaited before focus is judged.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // The result is not used, because the comparison below reports a focus that never arrived.
        QTest::qWaitFor([&] { return QApplication::focusWidget() == d.findChild<QLineEdit*>("txtScreen"); }, 3000);
        EXPECT_EQ(QApplication::focusWidget(), d.findChild<QLineEdit*>("txtScreen"));
        for (const char* name : {"txtScreenDefault", "txtPrintedDefault", "txtLabelWidthDefault"}) {
            auto* box = d.findChild<QLineEdit*>(name);
            EXPECT_NE(box->palette().color(QPalette::Base), d.findChild<QLineEdit*>("txtScreen")->palette().color(QPalette::Base))
                << name;
            // Tests the Tab bit alone: a box that takes focus by click only (2 & 1 = 0) passes,
            // while the usual strong focus of a line edit (11 & 1 = 1) fails.
            EXPECT_FALSE(box->focusPolicy() & Qt::TabFocus) << name;
        }
    });
    frmCustomHeader header(doc());
    ui::execDialog(header);

    // The template editor: every column of its grid shows its texts.
    responder_.answerDialog([](QDialog& d) {
        auto* grid = d.findChild<QV_Grid*>("QVGrid_Columns");
        d.findChild<QTabBar*>("TabStrip1")->setCurrentIndex(4);  // "Columns"
        QTest::qWait(20);
        for (int c = 0; c < grid->Cols(); ++c) {
            // The grid's widths are divided by 15 to compare with pixels, so 1500 becomes 100. The
            // remainder is dropped, which makes the test slightly stricter.
            const int width = grid->cell_width(c).toInt() / 15;
            for (int r = 0; r < grid->Rows(); ++r)
                EXPECT_GE(width, needed(grid, grid->TextMatrix(r, c).trimmed())) << r << "," << c << " "
                                                                                  << grid->TextMatrix(r, c).toStdString();
        }
        // The least size comes to 596 by 362 pixels.
        EXPECT_GE(d.width(), 8940 / 15);
        EXPECT_GE(d.height(), 5430 / 15);
    });
    frmCustomize editor(main_.get(), &currentTemplate());
    ASSERT_TRUE(editor.fillfields(home_.file("templates/Standard Boring Log.tpl")));
    ui::execDialog(editor);
    EXPECT_EQ(responder_.pending(), 0);
}

// The place of each named button on the screen.
QList<QRect> buttonPlaces(QDialog& d, const QStringList& names)
{
    // Places are in screen coordinates and in the order of names, so two lists compare directly
    // and a moved dialog shows up as moved buttons. Each name must belong to a push button in the
    // dialog.
    QList<QRect> places;
    for (const QString& name : names) {
        auto* b = d.findChild<QPushButton*>(name);
        places << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    }
    return places;
}

TEST_F(EveryFormTest, ButtonsStayWhereTheyAreWhileOptionsAreShownAndHidden)
{
    // Measured once a window manager has placed the dialog.
    const auto placed = [](QDialog& d) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        // A window can still be moved shortly after it becomes active, and a late move would look
        // like buttons shifting.
        QTest::qWait(200);
    };
    // Capturing by reference is sound here because the answer runs during returnval below, while
    // this test's locals are alive.
    responder_.answerDialog([&](QDialog& d) {
        placed(d);
        const QStringList buttons{"CmdPrint", "cmdPreview", "CmdCancel", "cmdPrinterSetup"};
        const QList<QRect> before = buttonPlaces(d, buttons);
        const QSize size = d.size();
        // The clicks are nested, so the layout is tried with one box changed, with both changed,
        // and on the way back.
        for (const char* box : {"CheckKey", "CheckLog", "CheckLog", "CheckKey"}) {
            auto* check = d.findChild<QCheckBox*>(box);
            // The click lands near the left edge, on the box itself, since a check box ignores
            // clicks in the empty space past its caption.
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
            QTest::qWait(20);
            EXPECT_EQ(buttonPlaces(d, buttons), before) << box;
            EXPECT_EQ(d.size(), size) << box;
        }
        EXPECT_TRUE(d.findChild<QCheckBox*>("CheckLog")->isChecked());
    });
    PrintDialogForm options(main_.get());
    options.returnval(1, false, "Key to Log of Boring", "1");

    responder_.answerDialog([&](QDialog& d) {
        placed(d);
        const QStringList buttons{"cmdOK", "cmdCancel"};
        const QList<QRect> before = buttonPlaces(d, buttons);
        const QSize size = d.size();
        // Visits options 1 to 4 and finishes on 0, so the layout is compared after a switch to
        // each of the five.
        for (int option : {1, 2, 3, 4, 0}) {
            auto* choice = d.findChild<QRadioButton*>(QString("optMeasured(%1)").arg(option));
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
            QTest::qWait(20);
            EXPECT_EQ(buttonPlaces(d, buttons), before) << option;
            EXPECT_EQ(d.size(), size) << option;
        }
    });
    frmWater::returnWaterString("5 feet ATD", doc());
    EXPECT_EQ(responder_.pending(), 0);
}

TEST_F(EveryFormTest, FitPageCentresThePageInAWideWindow)
{
    frmPrintPreview* preview = previewThroughPrintDialog();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    preview->findChild<QAction*>("Zoom Page")->trigger();
    QTest::qWait(20);
    QWidget* page = preview->findChild<QWidget*>("Picture1");
    const int area = preview->width() - preview->findChild<QWidget*>("VScroll1")->width();
    // Centring can only be seen when the page is narrower than the space left of the scroll bar,
    // so a wider page stops the test here.
    ASSERT_LT(page->width(), area) << "a wide window";
    // With an area of 980 and a page of 500, the page should start at 240, give or take 2 pixels
    // for rounding and borders.
    EXPECT_NEAR(page->x(), (area - page->width()) / 2, 2);
}

} // namespace

namespace {

// Scrolls area so that widget shows whole where it can.
void scrollTo(QScrollArea* area, const QWidget* widget)
{
    // Taken in the coordinates of the scrolled content, so the rectangle does not depend on the
    // present scroll position.
    const QRect r(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
    // Each direction is handled alone, and a bar moves only if the widget is partly out of view.
    // With from 500, to 599 and room 400 the bar goes to min(500, 200) = 200, showing 200 to 599.
    // A widget larger than the room gets its start shown instead, and a negative result is held at
    // the bar's minimum.
    for (auto [bar, from, to, room] : {std::tuple{area->horizontalScrollBar(), r.left(), r.right(), area->viewport()->width()},
                                       std::tuple{area->verticalScrollBar(), r.top(), r.bottom(), area->viewport()->height()}})
        if (from < bar->value() || to >= bar->value() + room)
            bar->setValue(std::min(from, to + 1 - room));
}

// Tiled side by side on the 1366 x 768 screen, each document window shows every input
// whole: laid out narrow, or scrolled to it.
TEST_F(EveryFormTest, DocumentWindowsTiledVerticallyShowEveryInput)
{
    main_->LoadNewDoc();
    main_->mnuWindowArrange(2);
    QTest::qWait(50);
    const QList<QMdiSubWindow*> windows = main_->mdiArea()->subWindowList();
    // Two windows are expected: the one SetUp leaves and the one added above.
    ASSERT_EQ(windows.size(), 2);
    for (QMdiSubWindow* window : windows) {
        // This local hides the fixture's doc(), so the checks below apply to the window in hand
        // and not to the active one.
        auto* doc = qobject_cast<frmDocument*>(window->widget());
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(main_->mdiArea()->viewport()->rect().contains(window->geometry()));
        // Only the part of the caption after the last slash goes into the picture's name, which
        // keeps folders out of it.
        keepPicture(window, "tiled " + doc->Caption().section('/', -1));
        // A window below the long captions' width shows the short ones.
        EXPECT_EQ(doc->findChild<QLabel*>("lblFigure")->text(), "Fig");
        EXPECT_EQ(doc->findChild<QLabel*>("lblInputUnits")->text(), "In:");
        auto* scroll = doc->findChild<QScrollArea*>("documentScroll");
        ASSERT_NE(scroll, nullptr);
        // The part of the window that shows the controls lies inside its frame.
        EXPECT_TRUE(window->rect().contains(QRect(scroll->viewport()->mapTo(window, QPoint(0, 0)), scroll->viewport()->size())));
        for (int tab = 0; tab < doc->TabStrip1()->count(); ++tab) {
            doc->TabStrip1()->setCurrentIndex(tab);
            QTest::qWait(20);
            // Repeated for each tab because isVisibleTo leaves out controls on tabs that are not
            // in front. Unnamed controls, Qt's internal "qt_" ones and those outside the scrolled
            // content are skipped as well.
            for (QWidget* input : doc->findChildren<QWidget*>()) {
                // A line edit inside a combo box is left out, since it is covered when the combo
                // box itself is judged.
                const bool judged = qobject_cast<QComboBox*>(input) || qobject_cast<QCheckBox*>(input) ||
                                    qobject_cast<QLabel*>(input) ||
                                    (qobject_cast<QLineEdit*>(input) && !qobject_cast<QComboBox*>(input->parentWidget()));
                // A control wider than the window (the note above the tabs) scrolls by nature.
                if (!judged || !input->isVisibleTo(doc) || input->objectName().isEmpty() ||
                    input->objectName().startsWith("qt_") || !scroll->widget()->isAncestorOf(input) ||
                    input->width() > scroll->viewport()->width())
                    continue;
                scrollTo(scroll, input);
                // Mapped after scrolling, and into the viewport, so it tells where the control now
                // appears.
                const QRect at(input->mapTo(scroll->viewport(), QPoint(0, 0)), input->size());
                EXPECT_TRUE(scroll->viewport()->rect().contains(at))
                    << input->objectName().toStdString() << " cannot be seen whole on tab " << tab;
            }
        }
        doc->TabStrip1()->setCurrentIndex(0);
    }
}

} // namespace
