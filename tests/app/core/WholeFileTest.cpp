// What is still open at the end of an XML text: whole texts give "", texts cut
// short name what is open.
#include "core/WholeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <random>

#include <sys/stat.h>
#include <unistd.h>

using namespace stratik;

namespace {

struct Case {
    const char* xml;
    const char* open;  // "" when whole
};

TEST(WholeFileTest, NamesWhatIsOpenAtTheEnd)
{
    const Case cases[] = {
        {"<Document/>", ""},
        {"<?xml version=\"1.0\"?>\n<Document Title=\"a > b\"><Dataset Label='x/'/></Document>\n<!-- end -->\n", ""},
        {"<!DOCTYPE Document [ <!ENTITY e \"]>\"> ]><Document>&e;<![CDATA[ <not a tag> ]]></Document>", ""},
        {"<Document><Dataset>", "the \"Dataset\" element at line 1 is not closed"},
        {"<Document>\n<Dataset></Dataset>", "the \"Document\" element at line 1 is not closed"},
        {"<Document><!-- <Dataset/> </Document>", "a comment at line 1 is not closed"},
        {"<Document><![CDATA[ x </Document>", "a CDATA section at line 1 is not closed"},
        {"<Document><Dataset Label=\"B-1></Document>",
         "an attribute value of the \"Dataset\" element at line 1 is not closed"},
        {"<Document><Dataset Label=\"B-1\"", "the start tag of the \"Dataset\" element at line 1 is not closed"},
        {"<Document></Document", "an end tag at line 1 is not closed"},
        {"<Document><?pi x </Document>", "a processing instruction at line 1 is not closed"},
        {"<!DOCTYPE Document [ <!ENTITY e \"x\"> <Document/>", "a declaration at line 1 is not closed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unclosedAtEnd(QByteArray(c.xml)), QString::fromUtf8(c.open)) << c.xml;
}

// Damage inside a file that the parser would read otherwise than it stands: each
// is named with its place, as a cut-short file is.
TEST(WholeFileTest, NamesWhatTheParserWouldMisread)
{
    const Case cases[] = {
        // A log line whose end tag runs into a DOCTYPE: the parser would move it to the top.
        {"<Document>\n<Dataset>\n<Labels Depth=\"36\" Label=\"x\"></Backfil<!DOCTYPE d [<!ENTult\"></Labels>\n"
         "</Dataset>\n</Document>",
         "an end tag at line 3 is broken off by the next tag"},
        {"<Document><Dataset>\n<!DOCTYPE d [ ]></Dataset></Document>",
         "a DOCTYPE declaration at line 2 is not at the start of the document"},
        {"<Document><Dataset>\n</Document>", "the end tag \"Document\" at line 2 does not close the \"Dataset\" element"},
        {"<Document><Dataset/></Document>\n<Document/>",
         "a second root element at line 2 follows the \"Document\" element"},
        // A name that is no name is not quoted as one.
        {"<Document><Units$Input=\"m\"></Document>", "the end tag \"Document\" at line 1 does not close an element"},
        {"<Document><Units$Input=\"m\"", "the start tag of an element at line 1 is not closed"},
    };
    for (const Case& c : cases) {
        bool cutShort = true;
        EXPECT_EQ(unclosedAtEnd(QByteArray(c.xml), &cutShort), QString::fromUtf8(c.open)) << c.xml;
        EXPECT_EQ(cutShort, QByteArray(c.open).contains("is not closed")) << c.xml;
    }
}

TEST(WholeFileTest, ReadsUtf16WithItsByteOrderMark)
{
    for (auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        QStringEncoder encode(encoding, QStringEncoder::Flag::WriteBom);
        EXPECT_EQ(unclosedAtEnd(encode(QStringLiteral("<Document><Dataset/></Document>"))), QString());
        QStringEncoder encodeCut(encoding, QStringEncoder::Flag::WriteBom);
        EXPECT_EQ(unclosedAtEnd(encodeCut(QStringLiteral("<Document><!-- x"))),
                  QStringLiteral("a comment at line 1 is not closed"));
    }
}

} // namespace

namespace {

struct ShapeCase {
    const char* xml;
    const char* damage;   // "" when whole
    const char* dropped;  // "" when a save keeps all
};

// A document must read back as it stands: what the forgiving parser reads
// without a word but a save would write otherwise is damage too; a control
// character, which the log's boxes drop, is what a save does not keep.
TEST(DocumentShapeTest, NamesWhatASaveWouldNotWriteBack)
{
    const ShapeCase cases[] = {
        {"\xEF\xBB\xBF<Document>\n<Data A=\"1\" B='2'/></Document>\n\n", "", ""},
        {"<?xml version=\"1.0\"?>\n<!-- before --><Document Title=\"a &amp; b\"/><!-- after -->", "", ""},
        {"<Document><Data A=\"1\" A=\"2\"/></Document>",
         "the attribute \"A\" is given twice in the \"Data\" element at line 1", ""},
        {"<Document>\n<Data A=1></Data></Document>", "an attribute value of the \"Data\" element at line 2 is not in quotes",
         ""},
        {"<Document><Data A=\"x<y\"/></Document>", "an attribute value of the \"Data\" element at line 1 holds a \"<\"",
         ""},
        {"<Document/>\nB-4", "text at line 2 stands outside the \"Document\" element", ""},
        {"B-0<Document/>", "text at line 1 stands outside the root element", ""},
        // Broken or cut short is said first: it tells better where the text went wrong.
        {"<Document><Data A=\"1\" A=\"2\"><Note T=\"", "an attribute value of the \"Note\" element at line 1 is not closed",
         ""},
        {"<Document>\n\n<Data A=\"so\x07"
         "ft\"/></Document>",
         "", "a control character (U+0007) at line 3, which no box of a log holds"},
    };
    for (const ShapeCase& c : cases) {
        const DocumentShape shape = documentShape(QByteArray(c.xml));
        EXPECT_EQ(shape.damage.toStdString(), c.damage) << c.xml;
        EXPECT_EQ(shape.dropped.toStdString(), c.dropped) << c.xml;
    }
}

// Whatever values a document holds, the text the writer composes of them reads
// back whole: the strict check never refuses what the program itself writes.
TEST(DocumentShapeTest, AcceptsEveryDocumentTheWriterComposes)
{
    std::mt19937 random(75);
    const char pieces[] = {'<', '>', '&', '"', '\'', ' ', '\t', '\n', 'a', 'Z', '9', '=', '/', ';', '#'};
    for (int round = 0; round < 300; ++round) {
        QByteArray xml = "<Document Title=\"Stratik\">";
        const int rows = 1 + int(random() % 4);
        for (int r = 0; r < rows; ++r) {
            xml += "<Data";
            const int attributes = int(random() % 5);
            for (int a = 0; a < attributes; ++a) {
                QString value;
                for (int n = int(random() % 12); n > 0; --n)
                    value += random() % 8 ? QChar(pieces[random() % sizeof pieces]) : QChar(0xE9 + int(random() % 40));
                xml += " A" + QByteArray::number(a) + "=\"" + value.toHtmlEscaped().toUtf8() + "\"";
            }
            xml += random() % 2 ? QByteArray("/>\n") : QByteArray("></Data>\n");
        }
        xml += "</Document>\n";
        const DocumentShape shape = documentShape(xml);
        ASSERT_EQ(shape.damage, QString()) << xml.toStdString();
    }
}

} // namespace

namespace {

// A file read whole in one call, and the same refusals, in the same words, as
// the file opened for reading: what is not a readable regular file is refused
// by name, a FIFO without waiting for a writer.
TEST(ReadRegularFileTest, ReadsWhatOpeningReadsAndRefusesAlike)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    QByteArray large;
    for (int i = 0; large.size() < 300000; ++i)
        large += "<Data Top=\"" + QByteArray::number(i) + "\"/>\n";
    for (const auto& [name, bytes] : {std::pair{"empty.stk", QByteArray()}, std::pair{"small.stk", QByteArray("<a/>")},
                                      std::pair{"large.stk", large}}) {
        QFile out(folder + '/' + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    ASSERT_TRUE(QFile::link(folder + "/large.stk", folder + "/link.stk"));
    ASSERT_TRUE(QFile::link(folder + "/gone.stk", folder + "/dangling.stk"));
    ASSERT_TRUE(QDir(folder).mkdir("sub.stk"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/fifo.stk").constData(), 0600), 0);

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* refusal; // "" when read
    };
    const Case cases[] = {
        {"empty.stk", QByteArray(), ""},
        {"small.stk", "<a/>", ""},
        {"large.stk", large, ""},
        {"link.stk", large, ""},
        {"missing.stk", {}, "the file does not exist"},
        {"dangling.stk", {}, "the file does not exist"},
        {"sub.stk", {}, "it is a folder, not a file"},
        {"fifo.stk", {}, "it is a FIFO, device or socket, not a file"},
    };
    for (const Case& c : cases) {
        const QString path = folder + '/' + c.name;
        QByteArray bytes = "left over";
        FileStamp stamp;
        QString reason, journal = "left over";
        const bool read = readRegularFile(path, bytes, &stamp, &reason, &journal);
        EXPECT_EQ(read, !*c.refusal) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_EQ(journal, QString()) << c.name;
        if (read) {
            EXPECT_EQ(stamp, fileStamp(path)) << c.name;
            continue;
        }
        EXPECT_EQ(reason, QString::fromUtf8(c.refusal)) << c.name;
        QFile file;
        QString opening;
        EXPECT_FALSE(openRegularFile(file, path, &opening)) << c.name;
        EXPECT_EQ(opening, reason) << c.name;
    }
}

// The read stops without a last read only when it has the size the file's status
// gave: a file whose status shows less than it holds (here 0 bytes) is read to its end.
TEST(ReadRegularFileTest, ReadsAFileToItsEndWhateverItsStatusSays)
{
    const QString path = QStringLiteral("/proc/self/cmdline");
    struct stat info {};
    if (::stat("/proc/self/cmdline", &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        GTEST_SKIP() << "no /proc file whose status shows no size";
    QFile plain(path);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QByteArray expected = plain.readAll();
    ASSERT_FALSE(expected.isEmpty());
    QByteArray bytes;
    FileStamp stamp;
    ASSERT_TRUE(readRegularFile(path, bytes, &stamp));
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(stamp.exists);
}

} // namespace
