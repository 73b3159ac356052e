// What is still open at the end of an XML text: whole texts give "", texts cut
// short name what is open.
#include "core/WholeFile.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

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
