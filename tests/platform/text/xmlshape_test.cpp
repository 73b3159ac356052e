// The shape walk notes the first control character of a text in the same walk
// that looks for damage: over generated texts (markup of every kind the walk
// passes, control characters at random places) it finds the character a plain
// byte-by-byte search finds, wherever the walk reaches. Start tags of generated
// attributes (names and values of every length, repeated names, '<' in values)
// are judged as a plain reading of each attribute in turn judges them.
#include "text/xmlshape.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Naive {
    unsigned char code = 0;
    std::size_t line = 0;
};

Naive firstControl(const std::string& text)
{
    std::size_t line = 1;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n')
            ++line;
        else if (c < 0x20 && c != '\t' && c != '\r')
            return {c, line};
    }
    return {};
}

// A document of random pieces; some pieces are cut short, some texts carry a
// control character, in text, a value, a comment, a CDATA section or a tag.
std::string generated(std::mt19937& random)
{
    const char* pieces[] = {
        "<a x=\"1\" y='2'>", "</a>", "<b/>", "text and more text ", "\n", "\r\n", "\t",
        "<!-- a comment -->", "<![CDATA[ <raw> ]]>", "<?pi here?>", "&amp;", "\xC3\xA9",
        "<c v=\"long value with spaces and a tab\t\">", "</c>",
    };
    const char* damaging[] = {"<a", "\"", "<!--", "</b>", "<![CDATA["};
    std::string text = "<?xml version=\"1.0\"?>\n<root>";
    std::vector<std::string> open;
    const int n = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < n; ++i) {
        std::string piece = pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
        // End tags close what is open, so that most texts are whole.
        if (piece == "</a>" || piece == "</c>") {
            if (open.empty())
                continue;
            piece = "</" + open.back() + ">";
            open.pop_back();
        } else if (piece.starts_with("<a ") || piece.starts_with("<c ")) {
            open.push_back(piece.substr(1, 1));
        }
        text += piece;
        if (std::uniform_int_distribution<int>(0, 40)(random) == 0)
            text += static_cast<char>(std::uniform_int_distribution<int>(1, 0x1F)(random));
        if (std::uniform_int_distribution<int>(0, 300)(random) == 0)
            text += std::string(40, 'x') + '\x07' + std::string(40, 'y'); // past a vector's width
        if (std::uniform_int_distribution<int>(0, 200)(random) == 0)
            text += damaging[std::uniform_int_distribution<size_t>(0, std::size(damaging) - 1)(random)];
    }
    for (; !open.empty(); open.pop_back())
        text += "</" + open.back() + ">";
    return text + "</root>\n";
}

TEST(XmlShape, NotesTheFirstControlCharacterInTheSameWalk)
{
    std::mt19937 random(76);
    int whole = 0, withControl = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = generated(random);
        text::ControlCharacter control;
        const text::XmlDamage damage = text::findXmlDamage(text, true, &control);
        EXPECT_EQ(text::findXmlDamage(text, true).kind, damage.kind) << text;
        const Naive expected = firstControl(text);
        if (control.line) {
            // Found where the walk reached: always the text's first one.
            EXPECT_EQ(control.code, expected.code) << text;
            EXPECT_EQ(control.line, expected.line) << text;
        } else {
            // Missed only past damage, where the walk stopped.
            EXPECT_TRUE(!expected.line || damage) << text;
        }
        whole += !damage;
        withControl += !damage && expected.line;
    }
    // The family reaches both kinds of whole text.
    EXPECT_GT(whole, 100);
    EXPECT_GT(withControl, 50);
}

TEST(XmlShape, ControlCharactersAtEveryPlace)
{
    struct Case {
        const char* text;
        unsigned char code;
        std::size_t line;
    };
    const Case cases[] = {
        {"<a>\x01</a>", 0x01, 1},
        {"<a\x02 b=\"1\"/>", 0x02, 1},
        {"<a b=\"x\x1F\"/>", 0x1F, 1},
        {"<a>\n<!-- \x0B -->\n</a>", 0x0B, 2},
        {"<a><![CDATA[\n\n\x0C]]></a>", 0x0C, 3},
        {"<a>\r\n\t</a>\n\x1B", 0x1B, 3},
        {"<a>\t\r\n</a>", 0, 0},
    };
    for (const Case& c : cases) {
        text::ControlCharacter control;
        text::findXmlDamage(c.text, true, &control);
        EXPECT_EQ(control.code, c.code) << c.text;
        EXPECT_EQ(control.line, c.line) << c.text;
    }
}

// One attribute of a generated start tag, and what a plain reading finds in it.
struct Attribute {
    std::string name, value;
    char quote = '"';
};

std::string randomName(std::mt19937& random)
{
    const char first[] = "aZ_:";
    const char inner[] = "aZ_:9-.xy";
    std::string name(1, first[std::uniform_int_distribution<size_t>(0, 3)(random)]);
    for (int n = std::uniform_int_distribution<int>(0, 29)(random); n > 0; --n)
        name += inner[std::uniform_int_distribution<size_t>(0, sizeof inner - 2)(random)];
    return name;
}

TEST(XmlShape, JudgesEveryAttributeOfGeneratedStartTags)
{
    std::mt19937 random(7601);
    int repeated = 0, lessThan = 0, whole = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<Attribute> attributes;
        const int n = std::uniform_int_distribution<int>(1, 24)(random);
        for (int i = 0; i < n; ++i) {
            Attribute a;
            const int pick = std::uniform_int_distribution<int>(0, 40)(random);
            if (pick == 0 && !attributes.empty()) {
                a.name = attributes[std::uniform_int_distribution<size_t>(0, attributes.size() - 1)(random)].name;
            } else if (pick < 4 && !attributes.empty() && attributes.back().name.size() > 2) {
                // Same length, first and last byte as the one before: differs only inside.
                a.name = attributes.back().name;
                a.name[1] = a.name[1] == 'x' ? 'y' : 'x';
            } else {
                a.name = randomName(random);
            }
            a.quote = std::uniform_int_distribution<int>(0, 3)(random) ? '"' : '\'';
            const char valueBytes[] = "ab 9>/=&;\t";
            for (int k = std::uniform_int_distribution<int>(0, 40)(random); k > 0; --k)
                a.value += valueBytes[std::uniform_int_distribution<size_t>(0, sizeof valueBytes - 2)(random)];
            if (std::uniform_int_distribution<int>(0, 60)(random) == 0)
                a.value.insert(std::uniform_int_distribution<size_t>(0, a.value.size())(random), 1, '<');
            if (std::uniform_int_distribution<int>(0, 4)(random) == 0)
                a.value += a.quote == '"' ? '\'' : '"'; // the other quote is plain text
            attributes.push_back(a);
        }
        // Lines before the tag, and a tag after it, place it and close it in the text.
        std::string text = "<root>\n\n<e";
        for (const Attribute& a : attributes)
            text += std::string(std::uniform_int_distribution<int>(1, 3)(random), ' ') + a.name + "=" + a.quote +
                    a.value + a.quote;
        text += "/><f g=\"<\"/></root>";

        // The plain reading: the first attribute whose name came before, or whose
        // value holds a '<'; else the tag after it, whose value does.
        text::XmlDamage::Kind expected = text::XmlDamage::LessThanInValue;
        std::string expectedElement = "f", expectedName;
        for (size_t i = 0; i < attributes.size() && expectedElement == "f"; ++i) {
            for (size_t j = 0; j < i; ++j)
                if (attributes[j].name == attributes[i].name) {
                    expected = text::XmlDamage::AttributeTwice;
                    expectedName = attributes[i].name;
                    expectedElement = "e";
                }
            if (expectedElement == "f" && attributes[i].value.find('<') != std::string::npos)
                expectedElement = "e";
        }
        const text::XmlDamage damage = text::findXmlDamage(text, true);
        ASSERT_EQ(damage.kind, expected) << text;
        EXPECT_EQ(damage.element, expectedElement) << text;
        EXPECT_EQ(damage.attribute, expectedName) << text;
        EXPECT_EQ(damage.line, 3u) << text;
        repeated += expected == text::XmlDamage::AttributeTwice;
        lessThan += expected == text::XmlDamage::LessThanInValue && expectedElement == "e";
        whole += expectedElement == "f";
    }
    // The family reaches each verdict.
    EXPECT_GT(repeated, 50);
    EXPECT_GT(lessThan, 50);
    EXPECT_GT(whole, 500);
}

// Control characters are looked for behind the walk, a block at a time: in long
// texts the first one is found wherever it stands, also when damage at the end
// stops the walk.
TEST(XmlShape, FindsTheFirstControlCharacterOfALongText)
{
    std::mt19937 random(7602);
    for (int round = 0; round < 120; ++round) {
        // A control character, in most texts, in the text or a value of one row.
        const int rows = std::uniform_int_distribution<int>(50, 400)(random);
        const int marked = round % 4 ? std::uniform_int_distribution<int>(0, rows - 1)(random) : -1;
        const std::string code(1, static_cast<char>(std::uniform_int_distribution<int>(1, 8)(random)));
        std::string body = "<root>\n";
        for (int r = 0; r < rows; ++r) {
            const bool inValue = r == marked && round % 2, inText = r == marked && !inValue;
            body += "<Data Top=\"" + std::to_string(r) + "\" Description=\"silty " + (inValue ? code : "") +
                    "sand, brown\">te" + (inText ? code : "") + "xt</Data>\n";
        }
        body += "</root>";
        const bool cut = round % 3 == 0;
        const std::string text = cut ? body + "<!-- never closed" : body + "\n";
        text::ControlCharacter control;
        const text::XmlDamage damage = text::findXmlDamage(text, true, &control);
        EXPECT_EQ(damage.kind, cut ? text::XmlDamage::CommentOpen : text::XmlDamage::None);
        const Naive expected = firstControl(body);
        EXPECT_EQ(control.code, expected.code) << round;
        EXPECT_EQ(control.line, expected.line) << round;
    }
}

} // namespace
