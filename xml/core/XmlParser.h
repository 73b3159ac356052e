#pragma once
// The component's forgiving, single-pass XML reader: builds a tree from whatever
// it is given, logging an unclosed comment, an unfinished DOCTYPE, a '<' inside
// an end tag and what it drops. It refuses (logged) a text in UTF-16 or UTF-32,
// one with a NUL byte or with a character reference to a character XML does not
// allow, and one without an element. End tags close the innermost open element
// whatever their name; comments are dropped; DOCTYPE and processing instructions
// before the root go to the prolog. The first root element is the document: what
// follows it (elements, text, a DOCTYPE), processing instructions inside it and
// an XML declaration anywhere but first are dropped, each logged.
#include "core/ParseEngine.h"
#include "core/TreeNode.h"
#include "core/XmlEscape.h"

#include <string>
#include <vector>

class LogBase;
class ProgressMonitor;

class XmlParser {
public:
    XmlParser(ParseEngine& engine, ProgressMonitor* monitor, LogBase* log);
    // The text is UTF-8 whatever its declaration names (it was converted to be
    // read by characters): its references decode into UTF-8.
    void readAsUtf8() { utf8_ = true; references_.setUtf8(); }
    virtual ~XmlParser();

    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // Parses the engine's text; the root of the last top-level element, or null.
    // The caller owns the tree.
    TreeNode* parseDocument();

private:
    void readText();
    void readCharacterData(const char* from);
    bool readBang();
    bool readDeclaration();
    void readProcessingInstruction();
    void readEndTag();
    bool readStartTag();
    const char* readPlainAttributes(const char* p); // where they end
    const char* readAttribute(const char* p); // where the attribute at p ends
    void addAttribute(int nameLength, int valueLength); // the name and value at attributeUsed_
    const char* tagCloseFrom(const char* p); // the next '>' at or after p, or the end
    char* attributeRoom(size_t n);            // room for n more attribute bytes
    // Decodes references in place; the new length. A character the document
    // cannot hold refuses the whole text (logged).
    int decoded(char* bytes, int n, DeclaredEntities::In where);
    // What the tree has no place for, logged: the first few by name, the rest by their number.
    struct Dropped {
        const char* one;   // the entry for one of them
        const char* many;  // the entry for their number
        const char* item;  // the data item that shows one
        int count = 0;
    };
    void logDropped(Dropped& dropped, const char* start, const char* end);
    void logAllDropped(const Dropped& dropped);
    void skipOutsideRoot();                   // to the next '<', logging text there
    void dropAfterRoot(TreeNode* element);    // a later top-level element
    void discard();                           // drops every tree built so far
    void close(TreeNode* element);
    void takeDocumentParts(TreeNode* top);
    TreeNode* finish();

    ParseEngine& engine_;
    ProgressMonitor* monitor_;
    LogBase* log_;
    TreeNode* current_ = nullptr;
    TreeNode* pending_ = nullptr;   // declaration not yet given to a root
    TreeNode* result_ = nullptr;
    StringBuffer prolog_;
    DeclaredEntities entities_;     // declared by the DOCTYPEs read so far
    ReferenceDecoder references_;
    static constexpr int kDroppedNamed = 5;
    Dropped instructions_{"A processing instruction inside or after the root element was dropped",
                          "Processing instructions inside or after the root element were dropped",
                          "processing_instruction"};
    Dropped declarations_{"An XML declaration after the start of the document was dropped",
                          "XML declarations after the start of the document were dropped", "declaration"};
    Dropped afterRoot_{"Markup after the root element was dropped",
                       "Pieces of markup after the root element were dropped", "markup"};
    Dropped text_{"Text outside the root element was dropped",
                  "Pieces of text outside the root element were dropped", "text"};
    bool declared_ = false;         // a declaration was read, or can no longer come
    bool utf8_ = false;
    const char* topStart_ = nullptr; // where the top-level element being read began
    bool refused_ = false;
    const char* tagClose_ = nullptr; // of the start tag being read
    // The attributes of the start tag being read, packed as an AttributeSet keeps
    // them. They never outgrow the text they come from, so room is taken for a
    // stretch of the text at a time and filled without further checks.
    std::string tag_; // a tag name rewritten (without '<')
    std::vector<int> attributeEnds_; // where each name and value ends in attributeBytes_
    int endCount_ = 0;
    std::vector<char> attributeBytes_;
    int attributeUsed_ = 0;
    TreeNode::ParseLayout layout_;
};
