#pragma once
// The charset a tree holds its texts in, and the conversions of texts into it
// and out of it.
//
// A tree holds its texts in the charset its declaration names, as bytes of that
// charset, wherever the parser and the writer can take those bytes as they stand
// or the parser can be given them converted; otherwise in UTF-8: without a
// declaration, or when it names UTF-8, UTF-16, UTF-32, a stateful charset
// (ISO-2022, UTF-7, HZ), an EBCDIC page or a charset the component cannot
// convert. A character the held charset lacks stands in a text as its character
// reference ("&#8804;"), which the writer writes as it stands; a text's own
// "&#...;" is then held escaped ("&amp;#...;"), as a reader of the written
// document sees it. A name cannot hold a reference: a character a name's charset
// lacks is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TreeNode;

class TreeCharset {
public:
    enum class As { Text, Name };

    TreeCharset() = default; // UTF-8
    // The charset a declaration's "encoding" value names; UTF-8 for "".
    static TreeCharset named(std::string_view name);
    // The charset of the node's tree, from its root's declaration.
    static TreeCharset of(const TreeNode* node);

    unsigned codePage() const { return codePage_; } // 65001 for UTF-8
    bool isUtf8() const { return codePage_ == kUtf8; }
    // A character the charset lacks is held as its reference (and a text's own
    // reference escaped); never in UTF-8, which lacks none.
    bool keepsReferences() const { return !isUtf8(); }
    // The code page the document's own bytes are in when the parser must be given
    // them as UTF-8 (a multi-byte charset whose bytes can look like markup, or one
    // held as UTF-8 under its own name); 0 when they are parsed as they stand.
    unsigned convertedFrom() const { return convertedFrom_; }
    // Held as UTF-8 under a declaration naming another charset the component
    // knows: the written declaration says UTF-8, which its bytes are.
    bool declaredOtherThanHeld() const { return declaredOther_; }

    bool operator==(const TreeCharset& other) const { return codePage_ == other.codePage_; }
    bool operator!=(const TreeCharset& other) const { return codePage_ != other.codePage_; }

    // Appends the held bytes of a UTF-16 text to out: in a text, a character the
    // charset lacks becomes its reference; in a name it stops the conversion:
    // false, with the character in *lacking (out then holds part of the name).
    bool fromUtf16(std::u16string_view text, As as, std::string& out, char32_t* lacking = nullptr) const;
    // The same for a UTF-8 text (as a BSTR's byte text is).
    bool fromUtf8(std::string_view text, As as, std::string& out, char32_t* lacking = nullptr) const;
    // Appends the UTF-16 of held bytes to out; in a text, references to characters
    // lose their form and escaped ones their escape. Bytes the charset does not
    // define become U+FFFD (in UTF-8: their Windows-1252 characters).
    void toUtf16(std::string_view held, As as, std::u16string& out) const;
    void toUtf8(std::string_view held, As as, std::string& out) const;
    // The first character of held bytes that XML cannot hold (references
    // included), or a byte the charset does not define (as U+FFFD); nothing
    // when every character fits.
    std::optional<char32_t> firstUnfit(std::string_view held) const;

    // The "encoding" the XML declaration of a text names: the declaration at its
    // start, after only white space, text, comments and processing instructions,
    // as the parser takes it; "" without one.
    static std::string declaredIn(std::string_view text);
    static std::string declaredIn(std::u16string_view text);

    // Which texts recode moves: a node's own (tag, attributes, content), its whole
    // subtree's, or also a root's prolog and declaration.
    enum class Scope { Node, Subtree, Document };
    // Moves the texts of top (in scope) from one charset to another. False, with
    // nothing changed and the character in *lacking, when a name (or the prolog or
    // declaration) holds a character `to` lacks.
    static bool recode(TreeNode* top, const TreeCharset& from, const TreeCharset& to, Scope scope, char32_t* lacking);

private:
    static constexpr unsigned kUtf8 = 65001;
    unsigned codePage_ = kUtf8;
    unsigned convertedFrom_ = 0;
    bool declaredOther_ = false;
};
