// The document window on small and scaled screens (ctest runs this at 1024x768 and
// at 1920x1080 scaled by 1.5, beside the usual sizes): the main window opens with room
// for it where the screen allows, and the document window lies whole inside the
// workspace, scrolling the controls it cannot show at once, so nothing is out of reach.
#include "WmFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using namespace stratik;

namespace {

class DocumentWindowWmTest : public WmMainWindowTest {
protected:
    QMdiArea* workspace() const { return main_->findChild<QMdiArea*>("mdiArea"); }
    QMdiSubWindow* frame() const { return workspace()->subWindowList().value(0); }
    // The document window's frame lies inside the workspace.
    bool whole() const
    {
        const QRect inside = workspace()->viewport()->rect();
        return frame() && inside.contains(frame()->geometry());
    }
    // Waits until the window manager has answered the main window's size: the frames
    // keep their geometry for half a second.
    bool settled()
    {
        QRect mainWas, frameWas;
        int still = 0;
        return QTest::qWaitFor(
            [&] {
                const QRect mainNow = main_->frameGeometry(), frameNow = frame() ? frame()->geometry() : QRect();
                still = mainNow == mainWas && frameNow == frameWas ? still + 1 : 0;
                mainWas = mainNow;
                frameWas = frameNow;
                QTest::qWait(100);
                return still >= 5;
            },
            10000);
    }
};

} // namespace

TEST_F(DocumentWindowWmTest, TheDocumentWindowLiesWholeInTheWorkspaceAndScrollsWhatItCannotShow)
{
    ASSERT_TRUE(settled());
    EXPECT_TRUE(whole())
        << "frame " << frame()->x() << "," << frame()->y() << " " << frame()->width() << "x" << frame()->height()
        << " in " << workspace()->viewport()->width() << "x" << workspace()->viewport()->height();
    // The main window took what the document window needs, as far as the screen has it.
    const QRect free = main_->screen()->availableGeometry();
    const QSize needed = frame()->sizeHint().expandedTo(frame()->size());
    EXPECT_TRUE(frame()->size() == needed || main_->frameGeometry().width() >= free.width() - 1 ||
                main_->frameGeometry().height() >= free.height() - 1)
        << "the frame is " << frame()->width() << "x" << frame()->height() << ", it needs " << needed.width() << "x"
        << needed.height() << "; the main window is " << main_->frameGeometry().x() << "," << main_->frameGeometry().y()
        << " " << main_->frameGeometry().width() << "x" << main_->frameGeometry().height() << " on " << free.x() << ","
        << free.y() << " " << free.width() << "x" << free.height();
    EXPECT_TRUE(free.contains(main_->frameGeometry()))
        << main_->frameGeometry().x() << "," << main_->frameGeometry().y() << " " << main_->frameGeometry().width()
        << "x" << main_->frameGeometry().height() << " on " << free.width() << "x" << free.height();

    // Every control can be scrolled into sight inside the document window.
    auto* scroll = doc()->findChild<QScrollArea*>("documentScroll");
    ASSERT_NE(scroll, nullptr);
    QList<QWidget*> controls{doc()->comboInput(),  doc()->comboOutput(), doc()->textFigure(), doc()->txtYCoord(),
                             doc()->TabStrip1(),   doc()->cmbFontDefault(), doc()->QV_Grid1()};
    for (int i = 1; i <= 18; ++i)
        controls << doc()->inputvalue(i);
    const QRect shown = scroll->viewport()->rect();
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        for (QPoint corner : {QPoint(0, 0), QPoint(control->width() - 1, control->height() - 1)}) {
            const QPoint inCanvas = control->mapTo(scroll->widget(), corner);
            scroll->ensureVisible(inCanvas.x(), inCanvas.y(), 1, 1);
            const QPoint at = control->mapTo(scroll->viewport(), corner);
            EXPECT_TRUE(shown.contains(at)) << at.x() << "," << at.y() << " outside " << shown.width() << "x"
                                            << shown.height();
            EXPECT_TRUE(workspace()->viewport()->rect().contains(control->mapTo(workspace()->viewport(), corner)));
        }
    }
}
