#pragma once
// The escapes of written XML (& < > and the double quote as entities) and the
// references a reader decodes.
#include <cstdint>
#include <string>
#include <vector>

class StringBuffer;

// The general entities a document's DOCTYPE declares: a text "&name;" naming one
// is written back as that reference, since the reader kept it as it stood.
class DeclaredEntities {
public:
    // Reads the "<!ENTITY name" declarations (not parameter entities) of a prolog.
    explicit DeclaredEntities(const char* prolog);
    bool empty() const { return names_.empty(); }
    // The length of "&name;" at p (before end) when it names a declared entity, else 0.
    int referenceAt(const char* p, const char* end) const;

private:
    std::vector<std::string> names_;
};

// Appends n bytes to out with & < > " written as &amp; &lt; &gt; &quot;.
void appendEscaped(StringBuffer& out, const char* bytes, int n);
// The same, except that an '&' that begins a reference to one of kept (when not
// null) is written as it stands.
void appendEscaped(StringBuffer& out, const char* bytes, int n, const DeclaredEntities* kept);

// Decodes the five predefined entities and the numeric character references in
// place, in one pass (so "&amp;#65;" gives the text "&#65;"); other '&' sequences
// stay as written. A reference stands for its character in the document's
// charset: UTF-8 unless setCharset names another.
class ReferenceDecoder {
public:
    // The charset a declaration names; null or empty: UTF-8.
    void setCharset(const char* name);
    // The new length; -1 when a reference names a character XML does not allow,
    // or one the charset cannot hold (the bytes are then undefined).
    int decode(char* bytes, int n) const;

private:
    // The bytes of code point cp (0x80 and up) in the charset; 0 when it has none.
    int encode(uint32_t cp, char* out) const;
    unsigned codePage_ = 65001;
};
