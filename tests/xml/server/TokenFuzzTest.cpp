// Documents generated from the tokens XML is made of (fixed seeds), declaring
// charsets the component holds as bytes, reads by characters or holds as UTF-8,
// and entities declared directly, through parameter entities, referring to one
// another, holding markup or a loop: the node object's own load and save is a
// fixed point after one round, what it writes is always well-formed to libxml2,
// and where libxml2 takes the input it reads the same meaning in the output
// (CanonicalMeaning.h). The texts are GetXml's characters, read as UTF-8.
#include "CanonicalMeaning.h"
#include "ComClient.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    std::string document()
    {
        std::string out;
        if (chance(0.6))
            out += pick({"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
                         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "<?xml version='1.0' encoding='ISO-8859-5'?>",
                         "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"});
        if (chance(0.4)) out += pick(kDoctypes);
        if (chance(0.2)) out += "<?top x?><!-- c -->\n";
        element(out, 0);
        if (chance(0.1)) out += pick({"<?after y?>", "<!-- after -->", "\n"});
        return out;
    }

private:
    static inline const std::vector<const char*> kDoctypes = {
        "<!DOCTYPE r [<!ENTITY e \"v\">]>",
        "<!DOCTYPE r [<!-- <!ENTITY c \"x\"> --><!ENTITY e 'v w'>]>\n",
        "<!DOCTYPE r [<?pi <!ENTITY c \"x\">?><!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n>"
        "<!ENTITY % p \"x\"><!ENTITY e \"&#233;\">]>",
        "<!DOCTYPE r [<!ENTITY x \"<!ENTITY c 'x'>\"><!ENTITY e \"v\">]>",
        // Declared through parameter entities, nested ones too.
        "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY e 'v'>\">%p;]>",
        "<!DOCTYPE r [<!ENTITY % d \"<!ENTITY &#37; f '<!ENTITY c &#34;w&#34;>'> &#37;f;\">%d;<!ENTITY e '&c;!'>]>",
        // Entities that reach others: a '<' two steps away, a '<' as a reference, a
        // loop, unbalanced markup, one never declared. (Balanced markup in an
        // entity moves ahead of an element's children: WrittenAlikeTest.cpp.)
        "<!DOCTYPE r [<!ENTITY l \"&#60;\"><!ENTITY e \"[&l;]\"><!ENTITY m \"&c;&#38;#60;\"><!ENTITY c \"w\">]>",
        "<!DOCTYPE r [<!ENTITY e \"&c;\"><!ENTITY c \"&e;\"><!ENTITY m \"<b>\"><!ENTITY u \"&z;\">]>",
    };

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::string pick(const std::vector<const char*>& from) { return from[static_cast<size_t>(upTo(int(from.size())))]; }

    std::string name() { return pick({"r", "a", "b", "x-y", "\xC3\xA9", "_n", "c.d", "r", "r"}); }

    // A token of character data: words, white space, references (predefined,
    // numeric, to declared, commented-out, unparsed and undeclared entities, and
    // escaped ones), and the bytes that need escaping when written.
    std::string text()
    {
        return pick({"t", "word", "two words", " ", "\n", "\t", "\r\n", "  ", "&amp;", "&lt;", "&gt;", "&quot;",
                     "&apos;", "&#9;", "&#10;", "&#13;", "&#32;", "&#x20;", "&#233;", "&#x1F600;", "&e;", "&amp;e;",
                     "&#38;e;", "&amp;amp;e;", "&c;", "&amp;c;", "&u;", "&amp;u;", "&p;", "&z;", "&", ">", "]]>",
                     "\"", "'", "\xC3\xA9", "\xE2\x82\xAC", "a=b", "%1!s!", "&m;", "&l;", "&#937;",
                     "\xD0\x96", "\xE8\xA1\xA8", "\xE2\x80\x90]>", "\xF0\x9D\x84\x9E"});
    }

    std::string attributeValue()
    {
        std::string value;
        for (int n = upTo(4); n > 0; --n) {
            const std::string t = text();
            value += t == "<" ? "&lt;" : t;
        }
        return value;
    }

    void element(std::string& out, int depth)
    {
        const std::string tag = name();
        out += "<" + tag;
        for (int n = upTo(3), i = 0; i < n; ++i) {
            const char quote = chance(0.5) ? '"' : '\'';
            std::string value = attributeValue();
            // The value must not end at its own quote mark.
            for (char& c : value)
                if (c == quote) c = quote == '"' ? '\'' : '"';
            out += std::string(" k") + char('0' + i) + "=" + quote + value + quote;
        }
        if (chance(0.15)) {
            out += "/>";
            return;
        }
        out += ">";
        for (int n = upTo(depth < 4 ? 7 : 3); n > 0; --n) {
            const int kind = upTo(10);
            if (kind < 5) out += text();
            else if (kind < 7 && depth < 5) element(out, depth + 1);
            else if (kind == 7) out += "<![CDATA[" + pick({"x", "<raw>&", " ", "]]", "a]b", ""}) + "]]>";
            else if (kind == 8) out += pick({"<!-- note -->", "<?pi data?>", "<!---->"});
            else out += pick({"\n  ", " ", ""});
        }
        // Now and then an end tag with another name, or none: the reader repairs both.
        if (chance(0.03)) return;
        out += "</" + (chance(0.03) ? name() : tag) + ">";
    }

    std::mt19937 random_;
};

// The text GetXml gives after LoadXml of text; "(refused)" when LoadXml refuses it.
std::string loadAndWrite(const std::string& text)
{
    Node node = newNode();
    LONG ok = 0;
    if (node->LoadXml(Bstr(text), &ok) != S_OK || !ok) {
        takeError();
        return "(refused)";
    }
    return xmlOf(node.get());
}

} // namespace

TEST(TokenFuzz, LoadAndSaveIsAFixedPointAndReadsAlike)
{
    int wellFormedInputs = 0;
    int failures = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        Generator generate(seed);
        for (int i = 0; i < 1000 && failures < 10; ++i) {
            const std::string input = generate.document();
            const std::string first = loadAndWrite(input);
            if (first == "(refused)") continue;
            const std::string second = loadAndWrite(first);
            std::string error;
            const bool formed = wellFormed(first, &error, "UTF-8");
            std::string why;
            if (second != first) why = "not a fixed point:\n" + first + "\n-- then --\n" + second;
            else if (!formed) why = "libxml2 refuses what was written: " + error + "\n" + first;
            else if (wellFormed(input, nullptr, "UTF-8")) {
                ++wellFormedInputs;
                const std::optional<Meanings> before = meaningsOfBytes(input, "in.xml", "UTF-8");
                const std::optional<Meanings> after = meaningsOfBytes(first, "in.xml", "UTF-8");
                std::string difference;
                if (before && after && compareMeanings(*before, *after, &difference) == Likeness::Changed)
                    why = "meaning changed: " + difference + "\n" + first;
            }
            if (!why.empty()) {
                ++failures;
                ADD_FAILURE() << "seed " << seed << ", document " << i << ":\n" << input << "\n-- " << why;
            }
        }
    }
    // The generator must reach well-formed documents too, or the meaning goes unchecked.
    EXPECT_GT(wellFormedInputs, 500);
}
