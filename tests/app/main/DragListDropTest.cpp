// Real drags in the log-order list, driven through the platform's own drag loop
// (this program runs on the "minimal" platform, whose drag follows the mouse): the
// list reports each completed drop with the item's new and old position, and the
// order dialog rewrites the file after every drop.
#include "MainTestSupport.h"

#include "main/DragList.h"
#include "main/frmOrderLogs.h"

#include <ui/ScriptedResponder.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

using stratik::DragList;

namespace {

// Where a drop lands relative to the item it is released over.
enum class Edge { Top, Bottom };

// Presses on item from, drags and releases at the top or bottom edge of item over.
// Each step runs from the event loop, the later ones inside the drag's own loop.
void drag(DragList& list, int from, int over, Edge edge)
{
    QWidget* viewport = list.viewport();
    const QPoint start = list.visualItemRect(list.item(from)).center();
    const QRect target = list.visualItemRect(list.item(over));
    const QPoint end(target.center().x(), edge == Edge::Top ? target.top() + 1 : target.bottom() - 1);
    const QPoint away = start + QPoint(0, start.y() > end.y() ? -QApplication::startDragDistance() - 4
                                                                : QApplication::startDragDistance() + 4);
    std::vector<std::function<void()>> steps{
        [=] { QTest::mouseMove(viewport, away); },   // past the drag distance: the drag begins
        [=] { QTest::mouseMove(viewport, end); },
        [=] { QTest::mouseMove(viewport, end + QPoint(1, 0)); },
        [=] { QTest::mouseRelease(viewport, Qt::LeftButton, {}, end + QPoint(1, 0)); },
    };
    bool done = false;
    // A step schedules the next before it acts: the first move may not return until the drop.
    std::function<void(size_t)> run = [&](size_t i) {
        if (i + 1 < steps.size())
            QTimer::singleShot(30, [&run, i] { run(i + 1); });
        else
            QTimer::singleShot(30, [&done] { done = true; });
        steps[i]();
    };
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTimer::singleShot(30, [&run] { run(0); });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
}

QString order(const QListWidget& list)
{
    QString texts;
    for (int i = 0; i < list.count(); ++i)
        texts += list.item(i)->text();
    return texts;
}

struct DropCase {
    const char* name;
    int from;
    int over;
    Edge edge;
    const char* order;      // the list afterwards
    int newPosition;        // -1: no move reported
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DragListDropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DragListDropTest, ACompletedDropReportsTheNewAndTheOldPosition)
{
    const DropCase& c = GetParam();
    DragList list;
    list.addItems({"1", "2", "3", "4"});
    list.resize(200, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy moved(&list, &DragList::ItemMoved);

    drag(list, c.from, c.over, c.edge);

    EXPECT_EQ(order(list), c.order);
    QList<QVariantList> reported;
    for (const QVariantList& args : moved)
        if (args[0].toInt() != args[1].toInt())  // a drop on its own place moves nothing
            reported << args;
    if (c.newPosition < 0) {
        EXPECT_TRUE(reported.isEmpty());
    } else {
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported[0][0].toInt(), c.newPosition);
        EXPECT_EQ(reported[0][1].toInt(), c.from);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DragListDropTest,
    ::testing::Values(DropCase{"FirstBelowTheLast", 0, 3, Edge::Bottom, "2341", 3},
                      DropCase{"LastAboveTheFirst", 3, 0, Edge::Top, "4123", 0},
                      DropCase{"SecondBelowTheThird", 1, 2, Edge::Bottom, "1324", 2},
                      DropCase{"ThirdAboveTheSecond", 2, 1, Edge::Top, "1324", 1},
                      DropCase{"OntoItsOwnPlace", 1, 1, Edge::Bottom, "1234", -1}));

TEST(OrderLogsDropTest, EveryDropRewritesTheFile)
{
    TestProgramFolder home;
    ui::ScriptedResponder responder;
    const QString file = home.write("four.stk", documentWithLogs({"1", "2", "3", "4"}));
    QStringList afterEachDrop;
    responder.answerDialog([&](QDialog& dialog) {
        auto& form = static_cast<stratik::frmOrderLogs&>(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        drag(*form.ccrpDL(), 0, 3, Edge::Bottom);
        afterEachDrop << labelsOf(file).join("");
        drag(*form.ccrpDL(), 3, 0, Edge::Top);
        afterEachDrop << labelsOf(file).join("");
        drag(*form.ccrpDL(), 2, 2, Edge::Top);
        afterEachDrop << labelsOf(file).join("");
        form.Command1()->click();
    });
    stratik::frmOrderLogs form;
    form.setOrder(file);
    EXPECT_EQ(afterEachDrop, (QStringList{"2341", "1234", "1234"}));
    EXPECT_EQ(order(*form.ccrpDL()), "1234");
}

} // namespace
