#pragma once
// What an XML file means, as libxml2 reads it, for comparing a file with what the
// node object wrote back. The canonical form (C14N 1.0 without comments, entities
// replaced) is described at four levels, each forgiving one more of the ways the
// component's tree is documented to keep a document:
//   - exact: the canonical text itself;
//   - white space: the white space in character data is not kept as written, so
//     it is compared without white space (items in document order);
//   - mixed content: the character data of an element is one content (its
//     pieces joined, in order, ahead of its child elements);
//   - documented limits: tab, CR and LF in attribute values are written as they
//     are, which a reader takes as spaces (a CR LF pair as one), so values are
//     compared without white space; processing instructions inside or after the
//     root element are not kept; a reference to an entity the document does not
//     declare (one an external DTD would) is kept as its text, where libxml2
//     keeps a reference or leaves it out: such references are compared without.
// A document holding such a reference in its text has no canonical form: it is
// described at the three other levels all the same, its references as their text.
#include <optional>
#include <string>

struct Meanings {
    std::string exact;
    std::string withoutSpace;
    std::string joined;
    std::string documented;
    bool undeclaredReference = false; // a reference to an entity it does not declare stands in a text
};

// The meanings of the file; nullopt when libxml2 does not accept it (its first
// message then in *error). Relative references (external entities) are resolved
// against base, the file itself when base is empty.
std::optional<Meanings> meaningsOf(const std::string& path, const std::string& base = "", std::string* error = nullptr);
// The same for the bytes of a file that would stand at base; read in encoding
// whatever they declare, when one is given (a text GetXml gave is UTF-8).
std::optional<Meanings> meaningsOfBytes(const std::string& bytes, const std::string& base,
                                        const char* encoding = nullptr, std::string* error = nullptr);

enum class Likeness {
    Equal,
    EqualButForWhiteSpace,
    MixedContentJoined,
    DocumentedLimit,
    UndeclaredReferenceAsText, // alike but for references the document does not declare, written as text
    Changed
};
const char* likenessName(Likeness likeness);

// The first level at which the two agree (UndeclaredReferenceAsText when the
// first holds such a reference, whose text the second then holds); for Changed,
// *difference tells the first item that differs at the level of the documented limits.
Likeness compareMeanings(const Meanings& before, const Meanings& after, std::string* difference = nullptr);

// The documented-limits meaning alone (one item a line); nullopt as above.
std::optional<std::string> canonicalMeaning(const std::string& path, const std::string& base = "");

// "" when the two meanings agree; otherwise the first line that differs on each side.
std::string meaningDifference(const std::string& before, const std::string& after);

// Whether libxml2 takes the bytes as well-formed XML (no entity is loaded or
// replaced), read in encoding when one is given; otherwise *error holds its
// first message.
bool wellFormed(const std::string& bytes, std::string* error = nullptr, const char* encoding = nullptr);
