// The frame shows the truth: the clock runs, toolbar images say what their
// buttons do, a new window does not inherit the frame's unsaved mark, copied
// templates get ordinary file modes, and without a display the program says
// what is wrong on standard error instead of aborting.
#include "MainWindowFixture.h"

#include "templates/TemplateCatalog.h"
#include "main/ToolbarIcons.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTime>
#include <QToolBar>
#include <sys/stat.h>

using namespace stratik;
using ui::Answer;

namespace {

QImage imageOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

TEST_F(MainWindowTest, TheStatusBarShowsTheCurrentTime)
{
    auto* time = main_->statusBar()->findChild<QLabel*>("sbStatusBar_Panel3");
    ASSERT_NE(time, nullptr);
    time->setText("stale");
    // The panel shows minutes; on a loaded machine the update can land on either
    // side of a minute boundary, so any minute between the two readings is right.
    const QTime before = QTime::currentTime();
    EXPECT_TRUE(QTest::qWaitFor([&] { return time->text() != "stale"; }, 3000));
    const QTime after = QTime::currentTime();
    const QStringList shown = {QLocale().toString(before, QLocale::ShortFormat),
                               QLocale().toString(after, QLocale::ShortFormat)};
    EXPECT_TRUE(shown.contains(time->text())) << time->text().toStdString();
}

TEST_F(MainWindowTest, EveryToolbarButtonHasItsOwnImageAndTip)
{
    // Images that read as another command: a page under a magnifier, a floppy
    // disk, an (i) and arrows.
    const QStyle::StandardPixmap misleading[] = {QStyle::SP_FileDialogContentsView, QStyle::SP_DriveFDIcon,
                                                 QStyle::SP_FileDialogInfoView, QStyle::SP_DialogHelpButton};
    QList<QImage> seen;
    for (const char* key : {"New", "Open", "Save", "Copy", "Cut", "Paste", "Print", "Preview", "Spelling"}) {
        QAction* button = main_->action(QStringLiteral("tbToolBar_") + key);
        ASSERT_NE(button, nullptr) << key;
        EXPECT_FALSE(button->toolTip().isEmpty()) << key;
        const QImage image = imageOf(button->icon());
        EXPECT_FALSE(image.isNull()) << key;
        for (const QImage& other : seen)
            EXPECT_NE(image, other) << key << " looks like another button";
        seen << image;
    }
    for (const char* key : {"Paste", "Print", "Preview", "Spelling"})
        for (QStyle::StandardPixmap sp : misleading)
            EXPECT_NE(imageOf(main_->action(QStringLiteral("tbToolBar_") + key)->icon()),
                      imageOf(main_->style()->standardIcon(sp)))
                << key;
    // The program's own drawings stand in where the desktop has no theme.
    for (const char* key : {"New", "Open", "Save", "Copy", "Cut", "Paste", "Print", "Preview", "Spelling"})
        EXPECT_FALSE(imageOf(ownToolbarIcon(key)).isNull()) << key;
}

TEST_F(MainWindowTest, ANewWindowDoesNotKeepTheUnsavedMarkOfAnother)
{
    type(1, "unsaved in the first window");
    frmDocument* second = main_->LoadNewDoc();
    doc()->modified(false);
    QMdiSubWindow* first = main_->mdiArea()->subWindowList().first();
    QMdiSubWindow* other = main_->mdiArea()->subWindowList().last();
    ASSERT_EQ(other->widget(), second);
    const QImage warning = imageOf(main_->style()->standardIcon(QStyle::SP_MessageBoxWarning));
    EXPECT_NE(imageOf(other->windowIcon()), warning);
    EXPECT_EQ(imageOf(other->windowIcon()), imageOf(first->windowIcon()));
}

class TemplateCopyMode : public MainWindowTest, public ::testing::WithParamInterface<mode_t> {};

TEST_P(TemplateCopyMode, FollowsTheUmask)
{
    const mode_t old = ::umask(GetParam());
    main_->tvTemplates()->selectNode(4);
    responder_.answerInput("Mine");
    const bool copied = main_->templateCopy();
    ::umask(old);
    ASSERT_TRUE(copied);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(templatePath("Mine")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~GetParam());
}

INSTANTIATE_TEST_SUITE_P(Umasks, TemplateCopyMode, ::testing::Values(mode_t(022), mode_t(002), mode_t(077)));

TEST(HeadlessStart, AFolderOnTheCommandLineIsReportedOnStandardError)
{
    TestProgramFolder home;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("STRATIK_HOME", home.path());
    env.insert("STRATIK_REGISTRY", home.file("registry"));
    program.setProcessEnvironment(env);
    const QString folder = home.file("data");
    QDir().mkpath(folder);
    program.start(QStringLiteral(STRATIK_BIN_DIR "/stratik"), {folder});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray err;
    const bool told = QTest::qWaitFor(
        [&] {
            err += program.readAllStandardError();
            // The message goes to standard error and to Log.txt: wait for both.
            return (err.contains(folder.toUtf8()) && home.read("Log.txt").contains(folder.toUtf8())) ||
                   program.state() == QProcess::NotRunning;
        },
        60000);
    err += program.readAllStandardError();
    const bool running = program.state() == QProcess::Running;
    if (running) {
        program.kill();
        program.waitForFinished(5000);
    } else {
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_NE(program.exitCode(), 0);
    }
    EXPECT_TRUE(told);
    EXPECT_TRUE(err.contains(folder.toUtf8())) << err.toStdString();
    EXPECT_TRUE(err.contains("folder")) << err.toStdString();
    EXPECT_FALSE(err.contains("would block")) << err.toStdString();
    EXPECT_TRUE(home.read("Log.txt").contains(folder.toUtf8()));
}

} // namespace
