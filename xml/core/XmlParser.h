#pragma once
// The component's forgiving, single-pass XML reader: builds a tree from whatever
// it is given, logging an unclosed comment, an unfinished DOCTYPE, a '<' inside
// an end tag and what it drops. It refuses (logged) a text in UTF-16 or UTF-32,
// one with a NUL byte or with a character reference the document's charset
// cannot hold, and one without an element. End tags close the innermost open
// element whatever their name; comments are dropped; DOCTYPE and processing
// instructions before the root go to the prolog; other processing instructions
// are dropped, each logged.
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
    void logDropped(const char* start, const char* end); // a processing instruction with no place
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
    int dropped_ = 0;               // processing instructions dropped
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
