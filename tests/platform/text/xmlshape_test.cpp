// The shape walk notes the first control character of a text in the same walk
// that looks for damage: over generated texts (markup of every kind the walk
// passes, control characters at random places) it finds the character a plain
// byte-by-byte search finds, wherever the walk reaches.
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

} // namespace
