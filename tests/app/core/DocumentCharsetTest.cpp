// A document written on Windows declares windows-1252. The program edits it
// through the XML component and saves it: every other reader (libxml2 here) reads
// in the file the characters the program set, those the charset holds and those
// it lacks alike, and the program reads them back as it set them.
#include "../main/MainTestSupport.h"

#include "core/DocumentFile.h"
#include "core/XmlNode.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QFile>

#include <cstring>
#include <memory>

using namespace stratik;

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The first element of that name under e, depth first.
const xmlNode* elementNamed(const xmlNode* e, const char* name)
{
    for (const xmlNode* c = e ? e->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
            return c;
        if (const xmlNode* found = elementNamed(c, name))
            return found;
    }
    return nullptr;
}

QString xmlText(xmlChar* text)
{
    const QString out = QString::fromUtf8(text ? reinterpret_cast<const char*>(text) : "");
    xmlFree(text);
    return out;
}

} // namespace

TEST(DocumentCharset, AWindows1252DocumentEditedAndSavedReadsAsEdited)
{
    TestProgramFolder folder;
    // "Sand, brown" with a degree sign and an e acute, in windows-1252 bytes.
    const QByteArray windows =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<Document Title=\"Stratik\" Version=\"2.9.0\"><Dataset Label=\"B-1 caf\xE9\" FontSizeOverride=\"Default\">"
        "<Template Name=\"Standard Boring Log\"></Template>\n<Soil_Layers><Data Top=\"0\" Type=\"Known (---)\" "
        "Bottom=\"\" Soil_Type=\"SM\" Consistency=\"\" Description=\"Sand, brown, 20 \xB0" "C\" FontSize=\"Default\">"
        "</Data>\n</Soil_Layers>\n</Dataset>\n</Document>\n";
    const QString path = folder.write(QStringLiteral("windows.stk"), windows);

    DocumentFile::forgetLastDocument();
    DocumentFile document;
    QString why;
    ASSERT_TRUE(document.open(path, &why)) << why.toStdString();
    EXPECT_EQ(document.labels(), QStringList{QStringLiteral("B-1 caf\u00E9")});
    XmlNode layer = document.dataset(0).childWithTag(QStringLiteral("Soil_Layers")).childWithTag(QStringLiteral("Data"));
    ASSERT_FALSE(layer.isNull());
    EXPECT_EQ(layer.attr(QStringLiteral("Description")), QStringLiteral("Sand, brown, 20 \u00B0C"));
    // Typed in: a plus-minus sign and a dash the charset holds, a "less than or
    // equal" and an omega it lacks.
    const QString description = QStringLiteral("Clay, 20 \u00B0C \u00B12 \u2014 w \u2264 30 %, \u03A9 < 5 & wet");
    const QString note = QStringLiteral("Gravel \u2264 5 mm \u2014 dense, caf\u00E9");
    ASSERT_TRUE(layer.updateAttribute(QStringLiteral("Description"), description));
    ASSERT_TRUE(!layer.newChild(QStringLiteral("Note"), note).isNull());
    ASSERT_TRUE(document.save(&why)) << why.toStdString();

    // The file is still windows-1252: what it holds as bytes, what it lacks as references.
    const QByteArray saved = folder.read(QStringLiteral("windows.stk"));
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\" ?>")) << saved.left(60).toStdString();
    EXPECT_TRUE(saved.contains("20 \xB0" "C \xB1" "2 \x97 w &#8804; 30 %, &#937; &lt; 5 &amp; wet")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("\xC2\xB0")) << "no UTF-8 among the windows-1252 bytes";

    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadFile(QFile::encodeName(path).constData(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR));
    ASSERT_TRUE(doc) << "libxml2 refuses the saved file";
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    const xmlNode* data = elementNamed(root, "Data");
    ASSERT_TRUE(data);
    EXPECT_EQ(xmlText(xmlGetProp(data, reinterpret_cast<const xmlChar*>("Description"))), description);
    EXPECT_EQ(xmlText(xmlNodeGetContent(elementNamed(root, "Note"))), note);
    EXPECT_EQ(xmlText(xmlGetProp(elementNamed(root, "Dataset"), reinterpret_cast<const xmlChar*>("Label"))),
              QStringLiteral("B-1 caf\u00E9"));

    // And the program reads it back as it was set.
    DocumentFile::forgetLastDocument();
    DocumentFile again;
    ASSERT_TRUE(again.open(path, &why)) << why.toStdString();
    XmlNode reread = again.dataset(0).childWithTag(QStringLiteral("Soil_Layers")).childWithTag(QStringLiteral("Data"));
    EXPECT_EQ(reread.attr(QStringLiteral("Description")), description);
    EXPECT_EQ(reread.childWithTag(QStringLiteral("Note")).content(), note);
}
