// Reading the pictures a log names: at the size they are shown, whatever their size on
// disk, and once per job.
#include "BigPicture.h"

#include "render/PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <random>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using namespace stratik;

// A 200 x 100 picture saved in dir.
QString savedPicture(const QTemporaryDir& dir, const char* name)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

struct BigCase {
    int width, height;
    QSize shown, read;
};

TEST(PictureRead, PicturesBeyondQtsLimitAreReadAtTheSizeTheyAreShown)
{
    // Each decoded whole would need over 128 MB (a 20000 x 20000 one 1.6 GB).
    const BigCase cases[] = {
        {8000, 8000, {300, 200}, {200, 200}},
        {20000, 20000, {120, 120}, {120, 120}},
        {12000, 3000, {400, 400}, {400, 100}},
    };
    QTemporaryDir dir;
    for (const BigCase& c : cases) {
        const QString path = dir.filePath(QStringLiteral("big-%1x%2.png").arg(c.width).arg(c.height));
        ASSERT_TRUE(writeBigPng(path, c.width, c.height));
        EXPECT_DOUBLE_EQ(pictureAspect(path).value_or(0), double(c.height) / c.width);
        QString error;
        const QImage picture = readPicture(path, c.shown, &error);
        ASSERT_FALSE(picture.isNull()) << error.toStdString();
        EXPECT_EQ(picture.size(), c.read) << c.width;
        // The file's black left half and white right half, each where it belongs.
        const int middle = c.read.height() / 2;
        EXPECT_LT(qGray(picture.pixel(c.read.width() / 4, middle)), 8) << c.width;
        EXPECT_GT(qGray(picture.pixel(c.read.width() * 3 / 4, middle)), 247) << c.width;
        QFile::remove(path);
    }
}

TEST(PictureRead, APictureIsNeverReadLargerThanItIs)
{
    QTemporaryDir dir;
    const QString path = savedPicture(dir, "wide.png");
    EXPECT_EQ(readPicture(path, QSize(1000, 1000)).size(), QSize(200, 100));
    EXPECT_EQ(readPicture(path, QSize(50, 50)).size(), QSize(50, 25));
    EXPECT_EQ(readPicture(path, QSize()).size(), QSize(200, 100));
}

TEST(PictureRead, APictureNearItsShownSizeIsReadAsItIs)
{
    // Shrinking while reading costs more than it saves below twice the shown size.
    QTemporaryDir dir;
    const QString path = savedPicture(dir, "near.png");
    const std::pair<QSize, QSize> cases[] = {
        {{195, 98}, {200, 100}}, {{101, 60}, {200, 100}}, {{99, 200}, {99, 49}}, {{300, 49}, {98, 49}}};
    for (const auto& [shown, read] : cases)
        EXPECT_EQ(readPicture(path, shown).size(), read) << shown.width() << "x" << shown.height();
}

TEST(PictureRead, APictureThatCannotBeReadIsNamedWithTheReason)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.png");
    ASSERT_TRUE(writeNotAPicture(text));
    // A large picture cut short half way through its rows.
    const QString cut = dir.filePath("cut.png");
    ASSERT_TRUE(writeBigPng(cut, 9000, 9000));
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() / 2));
    // A pipe named as a picture is never read: nobody writes to it, so reading it
    // would wait for ever.
    const QString pipe = dir.filePath("pipe.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const std::pair<QString, QString> cases[] = {
        {dir.filePath("missing.png"), "the file does not exist"},
        {pipe, "it is a FIFO, device or socket, not a file"},
        {dir.path(), "it is a folder, not a file"},
        {text, "it is not a picture"},
        {cut, ""},
    };
    for (const auto& [path, reason] : cases) {
        QString error;
        EXPECT_TRUE(readPicture(path, QSize(100, 100), &error).isNull()) << path.toStdString();
        const QString named = "The picture \"" + path + "\" could not be read: ";
        EXPECT_TRUE(error.startsWith(named + reason)) << error.toStdString();
        EXPECT_GT(error.size(), named.size() + 1) << error.toStdString();  // a reason, whatever it is
    }
}

// Qt draws what it decoded of a file cut short (a JPEG grey below the cut) and says
// nothing. Pictures of every kind, cut anywhere short of their end, are never drawn:
// each is named, as cut short wherever its header still reads; the whole file reads,
// also with bytes after the picture's end (as some cameras append).
TEST(PictureRead, APictureCutShortAnywhereIsNamedAndNotDrawn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cut");
    std::mt19937 random(74);
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    for (int round = 0; round < 12; ++round) {
        const char* format = round % 2 ? "png" : "jpg";
        const bool progressive = round % 4 == 2;
        const QSize size(40 + int(random() % 260), 30 + int(random() % 200));
        const QByteArray whole = pictureBytes(format, size, unsigned(round), progressive);
        const std::string what = QStringLiteral("%1 %2x%3%4").arg(format).arg(size.width()).arg(size.height())
                                     .arg(progressive ? " progressive" : "").toStdString();
        write(whole + QByteArray(int(random() % 100), char(random())));
        QString error;
        EXPECT_EQ(readPicture(path, QSize()).size(), size) << what;
        QList<qsizetype> cuts = {whole.size() - 1, whole.size() - 2, whole.size() / 2};
        for (int i = 0; i < 6; ++i)
            cuts << qsizetype(random() % quint64(whole.size()));
        for (qsizetype cut : cuts) {
            write(whole.left(cut));
            error.clear();
            EXPECT_TRUE(readPicture(path, QSize(100, 100), &error).isNull()) << what << " cut at " << cut;
            EXPECT_TRUE(error.startsWith("The picture \"" + path + "\" could not be read: ")) << what << " cut at " << cut;
            if (pictureAspect(path)) {
                EXPECT_TRUE(error.contains("it is cut short")) << what << " cut at " << cut << ": " << error.toStdString();
            }
        }
    }
}

TEST(PictureCache, EachFileIsReadOnceForASizeAndAFailureIsReportedOnce)
{
    QTemporaryDir dir;
    const QString path = savedPicture(dir, "logo.png");

    PictureCache cache;
    EXPECT_DOUBLE_EQ(cache.aspect(path).value_or(0), 0.5);
    EXPECT_EQ(cache.picture(path, QSize(100, 50)).size(), QSize(100, 50));
    ASSERT_TRUE(QFile::remove(path));
    // Read before: neither the file nor its header is read again.
    EXPECT_DOUBLE_EQ(cache.aspect(path).value_or(0), 0.5);
    EXPECT_EQ(cache.picture(path, QSize(100, 50)).size(), QSize(100, 50));
    EXPECT_TRUE(cache.problems().isEmpty());
    // Another size reads the file, which is gone now: said once however often it is drawn.
    EXPECT_TRUE(cache.picture(path, QSize(40, 20)).isNull());
    EXPECT_TRUE(cache.picture(path, QSize(30, 15)).isNull());
    ASSERT_EQ(cache.problems().size(), 1);
    EXPECT_TRUE(cache.problems()[0].contains(path));
}

} // namespace
