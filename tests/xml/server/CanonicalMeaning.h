#pragma once
// What an XML file means, as libxml2 reads it, for comparing a file with what the
// node object wrote back: the canonical form (C14N 1.0 without comments, entities
// replaced), then the rules by which the component's tree is documented to keep a
// document:
//   - the character data of an element is one content (mixed content joined, in
//     order) and white space in it is not kept as written: it is compared
//     without white space;
//   - tab, CR and LF in attribute values are written as they are, which a reader
//     takes as spaces: they are compared as spaces;
//   - processing instructions inside or after the root element are not kept.
#include <optional>
#include <string>

// The meaning of the file, one item a line; nullopt when libxml2 does not accept it.
// Relative references (external entities) are resolved against base, the file
// itself when base is empty.
std::optional<std::string> canonicalMeaning(const std::string& path, const std::string& base = "");

// "" when the two meanings agree; otherwise the first line that differs on each side.
std::string meaningDifference(const std::string& before, const std::string& after);
