// The desktop the window-manager tests run on: an X server whose manager frames,
// places and focuses windows, unlike the offscreen platform of the other tests.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(WindowManagerHarness, WindowsGetAFrameAndTheFocus)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QDialog dialog;
    dialog.resize(300, 120);
    auto* edit = new QLineEdit(&dialog);
    dialog.show();
    // Polled for: on a loaded machine the manager may take seconds to frame a window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 30000));
    // The manager's decoration makes the frame larger than the client area.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry().height() > dialog.geometry().height(); }, 30000));
    edit->setFocus();
    QTest::keyClicks(edit, "ok");
    EXPECT_EQ(edit->text(), QStringLiteral("ok"));
}
