// Nothing the program reads makes it wait for ever: a FIFO (or a folder) in the
// place of a document, the pick-list defaults, the hatch patterns, the spelling
// dictionary or a log's picture is refused at once, with a message naming the file
// and what it is.
#include "../main/MainTestSupport.h"

#include "core/DefaultsFile.h"
#include "core/DocumentFile.h"
#include "render/HatchPattern.h"
#include "render/PictureFile.h"
#include "spell/clsWordTree.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace stratik;

namespace {

struct Reader {
    const char* name;
    // Reads path; the message or reason it gives.
    std::function<QString(const QString& path)> read;
};

QString openDocument(const QString& path)
{
    DocumentFile document;
    QString why;
    return document.open(path, &why) ? QString() : fileMessage(QStringLiteral("Could not open"), path, why);
}

QString readDefaults(const QString& path)
{
    QString why;
    return readDefaultsFile(path, &why) ? QString() : fileMessage(QStringLiteral("Could not read"), path, why);
}

QString readHatchPatterns(const QString& path) { return hatchFileProblem(path); }

QString readDictionary(const QString& path)
{
    clsWordTree words;
    QString why;
    return LoadWords(path, words, &why) ? QString() : fileMessage(QStringLiteral("Could not read"), path, why);
}

QString readLogPicture(const QString& path)
{
    QString error;
    return readPicture(path, QSize(100, 100), &error).isNull() ? error : QString();
}

const Reader kReaders[] = {
    {"Document", openDocument},
    {"Defaults", readDefaults},
    {"HatchPatterns", readHatchPatterns},
    {"Dictionary", readDictionary},
    {"Picture", readLogPicture},
};

class FileHangTest : public ::testing::TestWithParam<Reader> {
protected:
    // The reader's message, or "<waited>" when it had not returned after 5 s
    // (the FIFO is then opened for writing, so that the reader ends).
    QString readWithin(const QString& path)
    {
        auto done = std::async(std::launch::async, [&] { return GetParam().read(path); });
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return done.get();
        const int unblock = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        done.wait();
        if (unblock >= 0)
            ::close(unblock);
        return QStringLiteral("<waited>");
    }

    TestProgramFolder home_;
};

TEST_P(FileHangTest, AFifoIsRefusedByNameAtOnce)
{
    const QString fifo = home_.file("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString message = readWithin(fifo);
    EXPECT_TRUE(message.contains(fifo)) << message.toStdString();
    EXPECT_TRUE(message.contains("FIFO")) << message.toStdString();
}

TEST_P(FileHangTest, AFolderIsNamedAsAFolder)
{
    const QString folder = home_.file("folder");
    QDir().mkpath(folder);
    const QString message = readWithin(folder);
    EXPECT_TRUE(message.contains(folder)) << message.toStdString();
    EXPECT_TRUE(message.contains("it is a folder, not a file")) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Readers, FileHangTest, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
