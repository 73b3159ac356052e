// Opening a document reads its bytes from the file once: the check of what is
// damaged or cut short and the parse see the same bytes, and a large document is
// not read through a second time. Counted as the bytes the whole process reads
// (rchar of /proc/self/io), so a reader that goes around the file layer counts too.
#include "MainWindowFixture.h"

#include "core/DocumentFile.h"

#include <QFile>
#include <QFileInfo>

using namespace stratik;

namespace {

qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The shipped sample with its logs repeated times times.
QByteArray sampleRepeated(int times)
{
    QFile sample(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk"));
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    const qsizetype first = bytes.indexOf("<Dataset");
    const qsizetype end = bytes.lastIndexOf("</Dataset>") + qsizetype(sizeof "</Dataset>" - 1);
    EXPECT_GT(first, 0);
    return bytes.left(first) + bytes.mid(first, end - first).repeated(times) + bytes.mid(end);
}

TEST_F(MainWindowTest, OpeningADocumentReadsItsBytesOnce)
{
    ASSERT_GE(bytesReadSoFar(), 0) << "no /proc/self/io";
    const QString file = home_.write(QStringLiteral("large.stk"), sampleRepeated(100));
    const qint64 size = QFileInfo(file).size();
    ASSERT_GT(size, 1'500'000);
    // What else an open reads (the template, settings) is small beside half the file.
    const auto readOnce = [size](qint64 read) { return read >= size && read < size + size / 2; };

    DocumentFile::forgetLastDocument();
    qint64 before = bytesReadSoFar();
    DocumentFile document;
    ASSERT_TRUE(document.open(file));
    EXPECT_PRED1(readOnce, bytesReadSoFar() - before) << "file of " << size << " bytes";
    EXPECT_EQ(document.count(), 300);

    // The Open command: the checks, the first log shown and every log listed.
    DocumentFile::forgetLastDocument();
    before = bytesReadSoFar();
    open(file);
    EXPECT_PRED1(readOnce, bytesReadSoFar() - before) << "file of " << size << " bytes";
    EXPECT_EQ(main_->tvLogs()->nodeCount(), 300);
}

} // namespace
