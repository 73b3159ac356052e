// Document windows show every control placed and readable: at the size they
// open with, after a restore from maximised, and in the main window at its
// default size, with the event loop running.
#include "MainWindowFixture.h"

#include <grid/QV_Grid.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

using namespace stratik;

namespace {

QRect inWindow(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// Every complaint about the window's layout, one line each.
QStringList layoutFaults(frmDocument* doc)
{
    QStringList faults;
    auto name = [](const QWidget* w) { return w->objectName(); };

    // Header controls: placed, with a width, and not over one another.
    QList<QWidget*> header;
    for (int i = 1; i <= 18; ++i)
        header << doc->inputlabel(i) << doc->inputvalue(i);
    header << doc->checkSampling() << doc->checkDepth();
    for (QWidget* w : header)
        if (w->isVisibleTo(doc) && w->width() <= 1)
            faults << name(w) + " has no width";
    for (int a = 0; a < header.size(); ++a)
        for (int b = a + 1; b < header.size(); ++b)
            if (header[a]->isVisibleTo(doc) && header[b]->isVisibleTo(doc) &&
                inWindow(header[a], doc).intersects(inWindow(header[b], doc)))
                faults << name(header[a]) + " overlaps " + name(header[b]);

    // Captions read whole, and nothing reaches past its container.
    for (QLabel* label : doc->findChildren<QLabel*>())
        if (label->isVisibleTo(doc) && !label->wordWrap() && !label->text().isEmpty() &&
            label->width() < label->sizeHint().width())
            faults << name(label) + " \"" + label->text() + "\" is cut";
    for (QCheckBox* box : doc->findChildren<QCheckBox*>())
        if (box->isVisibleTo(doc) && box->width() < box->sizeHint().width())
            faults << name(box) + " \"" + box->text() + "\" is cut";
    for (QWidget* w : doc->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_") && w->isVisibleTo(doc) &&
            w->parentWidget() && w->geometry().right() >= w->parentWidget()->width() + 1 &&
            !qobject_cast<QV_Grid*>(w->parentWidget()) && w->parentWidget()->objectName() != "MSFlexGrid1")
            faults << name(w) + " reaches past " + name(w->parentWidget());

    // The tabs are not covered by the font box.
    QTabBar* tabs = doc->TabStrip1();
    const QRect fontBox = inWindow(doc->findChild<QWidget*>("frmFontSize"), doc);
    for (int i = 0; i < tabs->count(); ++i)
        if (fontBox.intersects(tabs->tabRect(i).translated(tabs->mapTo(doc, QPoint(0, 0)))))
            faults << "the font box covers the tab \"" + tabs->tabText(i) + "\"";

    // Values read whole: a figure date, a coordinate, a groundwater note.
    const QFontMetrics metrics(doc->font());
    for (QLineEdit* box : {doc->textFigure(), doc->txtFigureDate(), doc->txtXCoord(), doc->txtYCoord()})
        if (box->width() < metrics.horizontalAdvance("March 2024") + 8)
            faults << name(box) + QString(" is %1 px wide").arg(box->width());
    if (doc->inputvalue(8)->width() < metrics.horizontalAdvance("5 ft") + 30)
        faults << QString("the groundwater input is %1 px wide").arg(doc->inputvalue(8)->width());
    return faults;
}

QStringList wellFaults(frmDocument* doc)
{
    QStringList faults;
    doc->TabStrip1()->setCurrentIndex(3);
    QTest::qWait(20);
    for (int i = 0; i <= 1; ++i) {
        QV_Grid* grid = doc->qv_gridPipe(i);
        int columns = 0;
        for (int col = 0; col < grid->Cols(); ++col)
            columns += grid->cell_width(col).toInt() / 15;
        if (grid->width() < columns + 4)
            faults << grid->objectName() + QString(": %1 px for columns of %2 px").arg(grid->width()).arg(columns);
    }
    doc->TabStrip1()->setCurrentIndex(0);
    return faults;
}

QMdiSubWindow* windowOf(frmMain& main, frmDocument* doc)
{
    for (QMdiSubWindow* w : main.mdiArea()->subWindowList())
        if (w->widget() == doc)
            return w;
    return nullptr;
}

TEST_F(MainWindowTest, WindowsOpenWithEveryControlPlacedAndReadable)
{
    main_->resize(1000, 700);   // the main window's default size
    frmDocument* first = doc();
    frmDocument* second = main_->LoadNewDoc();
    QTest::qWait(100);
    for (frmDocument* window : {first, second}) {
        ASSERT_FALSE(windowOf(*main_, window)->isMaximized());
        EXPECT_EQ(layoutFaults(window), QStringList()) << window->Caption().toStdString();
        EXPECT_EQ(wellFaults(window), QStringList()) << window->Caption().toStdString();
    }
}

TEST_F(MainWindowTest, ALongHeaderValueShowsItsBeginning)
{
    open(sample_);
    QTest::qWait(50);
    QLineEdit* project = doc()->inputvalue(1)->lineEdit();
    ASSERT_GT(project->fontMetrics().horizontalAdvance(project->text()), project->width());
    EXPECT_EQ(project->cursorPosition(), 0);
}

TEST_F(MainWindowTest, ARestoredWindowIsLaidOutForItsRestoredSize)
{
    main_->resize(1400, 900);
    QMdiSubWindow* window = windowOf(*main_, doc());
    QTest::qWait(50);
    const int normalWidth = doc()->width();
    window->showMaximized();
    QTest::qWait(50);
    ASSERT_GT(doc()->width(), normalWidth);
    window->showNormal();
    QTest::qWait(50);
    EXPECT_EQ(doc()->width(), normalWidth);
    EXPECT_EQ(layoutFaults(doc()), QStringList());
    EXPECT_LE(doc()->findChild<QWidget*>("Frame3")->geometry().right(), doc()->width());
}

TEST_F(MainWindowTest, ANewWindowsFrameShowsTheWholeLog)
{
    // The frame opens wide enough for the width the log's captions need, so no control
    // starts beyond its right edge.
    open(sample_);
    QApplication::processEvents();
    auto* frame = qobject_cast<QMdiSubWindow*>(doc()->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(frame->contentsRect().width(), doc()->sizeHint().width());
    EXPECT_LE(doc()->findChild<QWidget*>("Frame3")->geometry().right(), frame->contentsRect().width());
}

} // namespace
