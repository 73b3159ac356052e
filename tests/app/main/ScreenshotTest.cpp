// The main window with the sample document, drawn offscreen into a picture that is
// kept beside the test programs (screenshots/main_window.png) for a person to look at.
#include "MainWindowFixture.h"

#include "main/frmAbout.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include <cstdio>

namespace {

TEST_F(MainWindowTest, MainWindowWithTheSampleDocumentIsSavedAsAPicture)
{
    open(sample_);
    main_->mdiArea()->activeSubWindow()->showMaximized();
    main_->resize(1400, 900);
    QApplication::processEvents();
    const QPixmap picture = main_->grab();
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath("screenshots");
    const QString path = QDir::current().absoluteFilePath("screenshots/main_window.png");
    ASSERT_TRUE(picture.save(path));
    EXPECT_GT(QFileInfo(path).size(), 10000);
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace

namespace {

TEST_F(MainWindowTest, AboutBoxIsSavedAsAPicture)
{
    stratik::frmAbout about(main_.get());
    about.show();
    QApplication::processEvents();
    QDir().mkpath("screenshots");
    ASSERT_TRUE(about.grab().save(QDir::current().absoluteFilePath("screenshots/about.png")));
}

} // namespace
