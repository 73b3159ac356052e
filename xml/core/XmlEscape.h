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
// ones in comments, processing instructions or literals), also those a reference
// to a parameter entity of the internal subset brings in; parameter and unparsed
// (NDATA) entities do not, and the first declaration of a name holds. A reference
// is kept only where every entity it reaches fits: in content, a text of
// balanced markup without a loop; in an attribute value, an internal one
// without '<'. A document whose charset lacks characters keeps character
// references the same way (TreeCharset.h).
class DeclaredEntities {
public:
    enum class In { Content, AttributeValue };

    DeclaredEntities();
    ~DeclaredEntities();
    DeclaredEntities(const DeclaredEntities&) = delete;
    DeclaredEntities& operator=(const DeclaredEntities&) = delete;

    // Adds the declarations of the DOCTYPEs in [text, end) (a prolog, or one DOCTYPE
    // from the '<' or the byte after it).
    void addFrom(const char* text, const char* end);
    // Keeps character references ("&#233;", "&#xE9;") as it keeps entity references.
    void keepCharacterReferences(bool keep) { references_ = keep; }
    bool empty() const { return count_ == 0 && !references_; } // nothing is kept
    // Whether the text at p, right after an ampersand, is ("amp;")* then "name;"
    // naming an entity a reference to which is kept in that place (or, when they
    // are kept, a character reference). Linear in what it reads, once per entity.
    bool keptAfterAmpersand(const char* p, const char* end, In where) const;
    // Appends [p, end), text read as it stands (a CDATA section), to out as the tree
    // keeps text: an ampersand that would read as a kept reference, or as an escaped
    // one, gains an "amp;" as if it had been escaped.
    void appendLiteral(std::string& out, const char* p, const char* end) const;

private:
    enum class Kind : uint8_t { Internal, External, Unparsed };
    enum class Fit : uint8_t { Unknown, Checking, Fits, Unfit };
    struct Entity {
        uint32_t name = 0;        // where its name starts in names_ (a NUL ends it)
        uint32_t value = 0;       // its replacement text in values_ (an internal entity)
        uint32_t valueLength = 0;
        Kind kind = Kind::Internal;
        mutable Fit inContent = Fit::Unknown;
        mutable Fit inAttribute = Fit::Unknown;
    };
    // An open-addressing table of the names: each slot is the name's hash and the
    // entity's index plus one (0: a free slot). So a document declaring tens of
    // thousands of names is looked up with a probe or two, not a walk along
    // scattered nodes.
    struct Slot {
        uint32_t hash = 0;
        uint32_t entity = 0;
    };
    struct Parameters; // the parameter entities of the subset being read

    static uint32_t hashOf(std::string_view name);
    size_t home(uint32_t hash) const; // where a hash's run of slots starts
    // The slot holding name, or the free one where it would go (slots_ not empty).
    size_t indexOf(std::string_view name, uint32_t hash) const;
    const Entity* find(std::string_view name) const;
    void add(std::string_view name, Kind kind, std::string_view value);

    // Reads markup declarations from p to the ']' that closes the internal subset
    // (or the end); a parameter entity's text is read the same way, depth deep.
    const char* readDeclarations(const char* p, const char* end, Parameters& parameters, int depth);
    const char* readEntity(const char* p, const char* end, Parameters& parameters);

    // Whether a reference to e may stand there, through every entity it reaches.
    bool fits(const Entity& e, In where, int depth) const;
    // Whether a replacement text is content: balanced markup, its references fitting.
    bool contentFits(std::string_view text, int depth) const;
    // At an '&' of a replacement text: whether the reference there fits (p then past it).
    bool referenceFits(const char*& p, const char* end, In where, int depth) const;

    std::string names_;
    std::string values_;
    std::vector<Entity> entities_;
    std::vector<Slot> slots_; // a power of two long, at most three quarters full
    int shift_ = 32;          // 32 less the bits of a slot's index
    size_t count_ = 0;
    bool references_ = false;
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
    // The charset a declaration names; null or empty: UTF-8. A text the parser is
    // given as UTF-8 (one in a 16- or 32-bit, stateful or multi-byte charset, see
    // TreeCharset.h) reaches the tree as UTF-8, and so do its references. A
    // reference to a character the charset lacks is kept as a reference.
    void setCharset(const char* name);
    // The text is UTF-8 whatever its declaration names.
    void setUtf8() { codePage_ = 65001; keepReferences_ = false; }
    bool keepsReferences() const { return keepReferences_; }
    // The entities whose references are kept (null: none); not owned.
    void setEntities(const DeclaredEntities* entities) { entities_ = entities; }
    // The new length; -1 when a reference names a character XML does not allow
    // (the bytes are then undefined).
    int decode(char* bytes, int n, DeclaredEntities::In where) const;

private:
    // Writes an escaped ampersand read before `next`; the end of what was written.
    char* ampersand(char* out, const char* next, const char* end, DeclaredEntities::In where) const;
    // The bytes of code point cp (0x80 and up) in the charset; 0 when it has none.
    int encode(uint32_t cp, char* out) const;
    unsigned codePage_ = 65001;
    bool keepReferences_ = false;
    const DeclaredEntities* entities_ = nullptr;
};
