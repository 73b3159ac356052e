// The set of declared entity names a writer keeps references to, checked against
// a plain map over many generated declarations: every kind of declaration, names
// that share prefixes, names declared twice, and DOCTYPEs read one after another.
#include "core/XmlEscape.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

using In = DeclaredEntities::In;

enum class Kept { Nowhere, Content, Everywhere };

bool kept(const DeclaredEntities& set, const std::string& name, In where)
{
    const std::string text = name + "; after";
    return set.keptAfterAmpersand(text.data(), text.data() + text.size(), where);
}

TEST(DeclaredEntities, EveryNameIsFoundWithWhereItIsKeptAndNoOtherNameIs)
{
    std::mt19937 random(48);
    const std::string letters = "abcxyz019._-:\xC3\xA9";
    auto nameOf = [&] {
        std::string name;
        const int length = 1 + static_cast<int>(random() % 9);
        for (int i = 0; i < length; ++i) name += letters[random() % letters.size()];
        return name;
    };

    DeclaredEntities set;
    std::map<std::string, Kept> model; // the first declaration of a name holds
    for (int doctype = 0; doctype < 12; ++doctype) {
        std::string prolog = "<!DOCTYPE r [";
        for (int i = 0; i < 500; ++i) {
            const std::string name = nameOf();
            const bool predefined = name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos";
            Kept kind = Kept::Everywhere;
            switch (random() % 5) {
            case 0: prolog += "<!ENTITY " + name + " \"value\">"; break;
            case 1: prolog += "<!ENTITY " + name + " '<b>markup</b>'>"; kind = Kept::Content; break;
            case 2: prolog += "<!ENTITY " + name + " SYSTEM \"part.xml\">"; kind = Kept::Content; break;
            case 3: prolog += "<!ENTITY " + name + " SYSTEM \"p.bin\" NDATA n>"; kind = Kept::Nowhere; break;
            default: prolog += "<!ENTITY % " + name + " \"parameter\">"; continue;
            }
            if (!predefined) model.emplace(name, kind);
        }
        prolog += "]>";
        set.addFrom(prolog.data(), prolog.data() + prolog.size());
    }
    ASSERT_GT(model.size(), 3000u);
    ASSERT_FALSE(set.empty());

    for (const auto& [name, kind] : model) {
        EXPECT_EQ(kept(set, name, In::Content), kind != Kept::Nowhere) << name;
        EXPECT_EQ(kept(set, name, In::AttributeValue), kind == Kept::Everywhere) << name;
    }
    // Names never declared, many of them a declared name with a byte more or less.
    for (int i = 0; i < 20000; ++i) {
        std::string name = nameOf();
        if (i % 2) name = model.lower_bound(name) == model.end() ? name : model.lower_bound(name)->first + "q";
        if (i % 3 == 0 && name.size() > 1) name.pop_back();
        if (model.count(name)) continue;
        EXPECT_FALSE(kept(set, name, In::Content)) << name;
    }
}

TEST(DeclaredEntities, NothingDeclaredKeepsNothing)
{
    DeclaredEntities set;
    const std::string prolog = "<!DOCTYPE r [<!-- <!ENTITY c 'x'> --><!ENTITY % p 'x'>]>";
    set.addFrom(prolog.data(), prolog.data() + prolog.size());
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(kept(set, "c", In::Content));
    EXPECT_FALSE(kept(set, "p", In::Content));
}

} // namespace
