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
        {"<Document><Dataset>", "the \"Document\" element is not closed"},
        {"<Document><Dataset></Dataset>", "the \"Document\" element is not closed"},
        {"<Document><!-- <Dataset/> </Document>", "a comment is not closed"},
        {"<Document><![CDATA[ x </Document>", "a CDATA section is not closed"},
        {"<Document><Dataset Label=\"B-1></Document>", "an attribute value of the \"Dataset\" element is not closed"},
        {"<Document><Dataset Label=\"B-1\"", "the start tag of the \"Dataset\" element is not closed"},
        {"<Document></Document", "an end tag is not closed"},
        {"<Document><?pi x </Document>", "a processing instruction is not closed"},
        {"<!DOCTYPE Document [ <!ENTITY e \"x\"> <Document/>", "a declaration is not closed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unclosedAtEnd(QByteArray(c.xml)), QString::fromUtf8(c.open)) << c.xml;
}

TEST(WholeFileTest, ReadsUtf16WithItsByteOrderMark)
{
    for (auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        QStringEncoder encode(encoding, QStringEncoder::Flag::WriteBom);
        EXPECT_EQ(unclosedAtEnd(encode(QStringLiteral("<Document><Dataset/></Document>"))), QString());
        QStringEncoder encodeCut(encoding, QStringEncoder::Flag::WriteBom);
        EXPECT_EQ(unclosedAtEnd(encodeCut(QStringLiteral("<Document><!-- x"))), QStringLiteral("a comment is not closed"));
    }
}

} // namespace
