#pragma once
// The escapes of written XML (& < > and the double quote as entities) and the
// references a reader decodes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StringBuffer;

// The general parsed entities a document's DOCTYPE declares. The reader keeps a
// reference to one as the text "&name;" and the writer writes that text back as
// the reference; an escaped ampersand in front of such a name ("&amp;name;") is
// kept escaped, so the two read back apart. Only real declarations count (not
// ones in comments, processing instructions or literals); parameter and unparsed
// (NDATA) entities do not, and the first declaration of a name holds.
class DeclaredEntities {
public:
    enum class In { Content, AttributeValue };

    // Adds the declarations of the DOCTYPEs in [text, end) (a prolog, or one DOCTYPE
    // from the '<' or the byte after it).
    void addFrom(const char* text, const char* end);
    bool empty() const { return count_ == 0; }  // no general entity declared
    // Whether the text at p, right after an ampersand, is ("amp;")* then "name;"
    // naming an entity a reference to which is kept in that place (an attribute
    // value takes internal entities without '<' only). Linear in what it reads.
    bool keptAfterAmpersand(const char* p, const char* end, In where) const;
    // Appends [p, end), text read as it stands (a CDATA section), to out as the tree
    // keeps text: an ampersand that would read as a kept reference, or as an escaped
    // one, gains an "amp;" as if it had been escaped.
    void appendLiteral(std::string& out, const char* p, const char* end) const;

private:
    // Where a reference to the entity is kept: an unparsed one nowhere, an
    // external one in content only.
    enum class Use : uint8_t { Nowhere, Content, Everywhere };
    // An open-addressing table of the names: each slot is the name's hash and
    // where its entry starts in entries_ (plus one; 0: a free slot). An entry is
    // the Use, the name and a NUL, laid end to end with the others. So a document
    // declaring tens of thousands of names is looked up with a probe or two into
    // two arrays, not a walk along scattered nodes.
    struct Slot {
        uint32_t hash = 0;
        uint32_t entry = 0;
    };
    static uint32_t hashOf(std::string_view name);
    size_t home(uint32_t hash) const; // where a hash's run of slots starts
    // The slot holding name, or the free one where it would go (slots_ not empty).
    size_t indexOf(std::string_view name, uint32_t hash) const;
    void add(std::string_view name, Use use);
    std::string entries_;
    std::vector<Slot> slots_; // a power of two long, at most three quarters full
    int shift_ = 32;          // 32 less the bits of a slot's index
    size_t count_ = 0;
};

// Appends n bytes to out with & < > " written as &amp; &lt; &gt; &quot;.
void appendEscaped(StringBuffer& out, const char* bytes, int n);
// The bytes n bytes take written so, and the writing itself at `to` (room for
// escapedSize bytes); the end of what was written. For writers that size a
// whole run of texts before writing it in one piece.
long long escapedSize(const char* bytes, int n);
char* writeEscaped(char* to, const char* bytes, int n);
// The same for an attribute value, except that an '&' kept (when not null) keeps
// in front of a name is written as it stands.
void appendEscaped(StringBuffer& out, const char* bytes, int n, const DeclaredEntities* kept);

// Decodes the five predefined entities and the numeric character references in
// place, in one pass (so "&amp;#65;" gives the text "&#65;"); other '&' sequences
// stay as written, and so does an escaped ampersand the document's declared
// entities keep. A reference stands for its character in the document's charset:
// UTF-8 unless setCharset names another.
class ReferenceDecoder {
public:
    // The charset a declaration names; null or empty: UTF-8. Text in a 16- or
    // 32-bit charset reaches the tree as UTF-8, and so do its references.
    void setCharset(const char* name);
    // The entities whose references are kept (null: none); not owned.
    void setEntities(const DeclaredEntities* entities) { entities_ = entities; }
    // The new length; -1 when a reference names a character XML does not allow,
    // or one the charset cannot hold (the bytes are then undefined).
    int decode(char* bytes, int n, DeclaredEntities::In where) const;

private:
    // Writes an escaped ampersand read before `next`; the end of what was written.
    char* ampersand(char* out, const char* next, const char* end, DeclaredEntities::In where) const;
    // The bytes of code point cp (0x80 and up) in the charset; 0 when it has none.
    int encode(uint32_t cp, char* out) const;
    unsigned codePage_ = 65001;
    const DeclaredEntities* entities_ = nullptr;
};
