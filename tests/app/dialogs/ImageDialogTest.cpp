// The image dialog's preview as the user sees it: at the dialog's own size, below its
// frame's caption, the named picture or the reason it cannot be shown, never another.
#include "../render/BigPicture.h"

#include "dialogs/frmImages.h"

#include <ui/ScriptedResponder.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stratik;

namespace {

// Gives each test a dialog that is already shown and a directory of its own. dir is declared
// before form, so the dialog is destroyed first, while the files it previewed still exist.
class ImageDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        // Lets the pending show and layout events run before a test measures any geometry.
        QApplication::processEvents();
        // The widgets are looked up by object name and stay owned by the form. findChild gives
        // null for a name that is not there, which the assertion below turns into a failed setup.
        frame = form.findChild<QGroupBox*>("framePreview");
        image = form.findChild<QLabel*>("Image1");
        box = form.findChild<QLineEdit*>("txtImageFilename");
        ASSERT_TRUE(frame && image && box);
    }
    void preview(const QString& path)
    {
        box->setText(path);
        form.updatePreview();
        QApplication::processEvents();
    }
    // The suffix of the name decides the format that save writes. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    QString picture(const char* name, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    QTemporaryDir dir;
    frmImages form{nullptr};
    QGroupBox* frame = nullptr;
    QLabel* image = nullptr;
    QLineEdit* box = nullptr;
};

TEST_F(ImageDialog, APictureTooLargeToDecodeWholeIsPreviewedBelowTheFramesCaption)
{
    // A picture that fills the height starts below the caption, not over it.
    preview(picture("tall.png", QSize(100, 200)));
    ASSERT_FALSE(image->pixmap().isNull());
    EXPECT_GE(image->geometry().top(), frame->contentsRect().top());
    // A second bound beside the contents rectangle: the picture must also clear one line of
    // caption text, whatever room the style reserves for it.
    EXPECT_GE(image->geometry().top(), frame->fontMetrics().height());

    const QString path = dir.filePath("camera.png");
    // At four bytes a pixel this picture would take 256,000,000 bytes decoded whole.
    ASSERT_TRUE(writeBigPng(path, 8000, 8000));
    preview(path);
    ASSERT_FALSE(image->pixmap().isNull()) << image->text().toStdString();
    // The pixmap is measured in device pixels and the label in logical ones: at a ratio of 2, a
    // label 300 wide may hold 600 pixels.
    EXPECT_LE(image->pixmap().width(), image->width() * image->devicePixelRatio());
    EXPECT_EQ(image->width(), image->height());
    EXPECT_GE(image->geometry().top(), frame->contentsRect().top());
    EXPECT_GE(image->geometry().top(), frame->fontMetrics().height());
    EXPECT_LE(image->geometry().bottom(), frame->height());
    // For a person to look at, beside the other forms' pictures.
    QDir().mkpath("screenshots/forms");
    form.grab().save("screenshots/forms/Image Input, a large picture.png");
}

TEST_F(ImageDialog, APictureThatCannotBeShownIsNamedAndNoOtherShowsInItsPlace)
{
    // A good picture comes first, so that one left standing after a failed load would be caught.
    preview(picture("first.png", QSize(300, 200)));
    ASSERT_FALSE(image->pixmap().isNull());
    const QString notes = dir.filePath("notes.png");
    ASSERT_TRUE(writeNotAPicture(notes));
    const QString missing = dir.filePath("missing.png");
    const QString cut = dir.filePath("cut.jpg");
    ASSERT_TRUE(writeCutPicture(cut, "jpg", 0.5));
    // Three ways to fail: a file that is no picture despite its suffix, a path without a file, and
    // a jpg cut short, of which no decoded part may show.
    for (const QString& path : {notes, missing, cut}) {
        preview(path);
        EXPECT_TRUE(image->pixmap().isNull()) << path.toStdString();
        EXPECT_TRUE(image->text().startsWith("The picture \"" + path + "\" could not be read: "))
            << image->text().toStdString();
    }
    // An empty path is not an error: it clears the last message and puts no new one in its place.
    preview("");
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(image->text().isEmpty());
}

TEST_F(ImageDialog, ThePickerOffersPngPictures)
{
    ui::ScriptedResponder responder;
    const QString path = picture("site photo.png", QSize(100, 200));
    // The answer must be queued before the click, which asks for the file at once.
    responder.answerFile(path);
    form.cmdPickImage_Click();
    ASSERT_EQ(responder.prompts().size(), 1u);
    const QString filter = responder.prompts()[0].filter;
    EXPECT_TRUE(filter.startsWith("All Images (*.bmp, *.jpg, *.gif, *.png)|")) << filter.toStdString();
    EXPECT_TRUE(filter.contains("PNG Images (*.png)|*.png")) << filter.toStdString();
    // Picking a file fills the box and also refreshes the preview, with no call to updatePreview
    // here.
    EXPECT_EQ(box->text(), path);
    EXPECT_FALSE(image->pixmap().isNull());
}

} // namespace
