#pragma once
// TreeNode: one element of an in-memory XML tree: a tag, a text content, packed
// attributes and ordered children. A root may also carry the XML declaration and
// the prolog. Node objects share a tree through NodeRefs, counted on its root.
#include "core/NorvaneObject.h"
#include "core/NumberRun.h"
#include "core/StringBuffer.h"
#include "core/TreeCharset.h"

#include <com/com.h>

class AttributeSet;
class ExtPtrArray;
class LogBase;
class ParseEngine;
class ProgressMonitor;
class TextConverter;
namespace bulk {
struct Fillers;
class ReleaseBatch;
}

class TreeNode : public NorvaneObject {
public:
    TreeNode(const char* tag, const char* content); // null or "" leaves the member absent
    ~TreeNode() override;                             // frees the node and its whole subtree

    // ---- parsing and writing (whole trees) ----
    // New tree from a text, a block of bytes or a file; null when no element was
    // found or the input holds a NUL byte. A text in a charset read by characters
    // (TreeCharset.h) is converted to UTF-8 to be parsed, and its tree then holds
    // the texts in its charset; bytes that are no characters of that charset
    // refuse it. The caller owns the tree (no references).
    static TreeNode* parseText(const StringBuffer& text, ProgressMonitor* monitor, LogBase* log = nullptr);
    // The same for n bytes followed by a NUL, read in place (not copied).
    static TreeNode* parseText(const char* text, int n, ProgressMonitor* monitor, LogBase* log = nullptr);
    static TreeNode* parseBytes(const char* bytes, int n, ProgressMonitor* monitor, LogBase* log = nullptr);
    static TreeNode* parseFile(const char* path, LogBase* log, bool autoFix, ProgressMonitor* monitor);
    // New tree from a text that is UTF-8 whatever its declaration names (a BSTR's
    // text); the tree holds its texts in the declared charset, a character it
    // lacks in a text as its reference. Null as parseText, and when a name, the
    // DOCTYPE or the declaration holds a character that charset lacks (logged).
    static TreeNode* parseUtf8Text(const StringBuffer& text, ProgressMonitor* monitor, LogBase* log = nullptr);
    // Appends the XML text of node and its subtree to out (never fails).
    static void serialize(const TreeNode* node, StringBuffer& out);

    // ---- tag and content ----
    void setTag(const char* text);                 // null leaves the tag empty
    StringBuffer& tagBuffer();                     // created empty when absent
    const char* getTag() const;                    // "" when absent
    BSTR tagAsWide() const;                        // new BSTR; null when the tag is absent
    void setContent(const char* text);             // null empties an existing content
    void setContentBytes(const char* bytes, int n);
    void appendContent(const char* text);          // null or "" does nothing
    StringBuffer& contentBuffer();                 // created empty when absent
    const char* getContent() const;                // "" when absent
    bool hasContent() const { return content_ && content_->getSize() > 0; }
    bool cdata = false;                            // the content is written as one CDATA section

    // ---- attributes ----
    int numAttributes() const;
    void getAttributeName(int i, StringBuffer& out) const;   // out empty when i is out of range
    bool getAttributeValue(int i, StringBuffer& out) const;  // false when i is out of range
    bool getAttrValue(const char* name, StringBuffer& out) const; // first with that name
    void addAttribute(const char* name, const char* value);  // appends; a null value is empty
    void addAttributeBytes(const char* name, int nameLength, const char* value, int valueLength);
    void updateAttribute(const char* name, const char* value); // removes that name, then appends
    void removeAttribute(const char* name);                  // every attribute with that name
    void removeAllAttributes();
    bool hasAttrWithValue(const char* name, const char* value) const;
    bool hasAttrMatching(const char* name, const char* pattern) const; // case-sensitive wildcard
    AttributeSet& attributeSet();                            // created empty when absent

    // ---- children and tree links ----
    // Moves child (detached first when it has a parent) to the end of this node's
    // children, its texts into this tree's charset; a former root loses its
    // declaration and prolog; true. False, with both trees untouched, for a null
    // child or one that is this node or one of its ancestors (the tree would hold
    // a cycle), or one whose names hold a character this tree's charset lacks
    // (then in *lacking).
    bool appendChild(TreeNode* child, char32_t* lacking = nullptr);
    // Makes this node the root of its own tree, with the references held inside it
    // and its texts in UTF-8 (a tree without declaration holds UTF-8); the old
    // tree is deleted when those were its last ones.
    void detach();
    int numChildren() const;
    TreeNode* getChild(int i) const;               // null when out of range
    TreeNode* lastChild() const;
    TreeNode* firstChildWithTag(const char* tag) const;
    TreeNode* nthChildWithTag(int n, const char* tag) const; // n 0-based
    int countChildrenWithTag(const char* tag) const;
    TreeNode* getParent() const { return parent_; }
    TreeNode* getRoot() const { return root_; }
    TreeNode* getNextSibling() const { return nextSibling_; }
    TreeNode* getPreviousSibling() const { return previousSibling_; }
    bool contains(const TreeNode* node) const;     // node is this node or lies below it

    // ---- sharing (references are taken through NodeRef) ----
    int treeRefCount() const;                      // the NodeRefs on the whole tree
    int ownRefCount() const { return ownRefs_; }   // the NodeRefs on this node
    int treeId() const;                            // the root's id
    int getId() const { return id_; }

    // ---- swaps ----
    // Tag, content and attributes, each in the charset of the tree it moves to;
    // true. False, with nothing changed, when a name would move into a tree whose
    // charset lacks one of its characters (then in *lacking).
    bool swapNodeData(TreeNode* other, char32_t* lacking = nullptr);
    // swapNodeData, then the child lists; true. False, with nothing changed, for a
    // null node or one of this node's ancestors or descendants (a cycle would form),
    // or for a name as above. Swapping with itself changes nothing and is true.
    bool swapWith(TreeNode* other, char32_t* lacking = nullptr);

    // ---- declaration and prolog (on the tree's root) ----
    void setStandalone(const char* value);
    void setEncoding(const char* value);
    // setEncoding, with every text of the tree (its prolog and declaration too)
    // moved into the charset the new value names (TreeCharset.h). False, with
    // nothing changed, when a name, the prolog or the declaration holds a
    // character that charset lacks (then in *lacking).
    bool redeclareEncoding(const char* value, char32_t* lacking = nullptr);
    bool getStandalone(StringBuffer& out) const;
    bool getEncoding(StringBuffer& out) const;
    void setProlog(const char* text);              // null or "" leaves it absent
    TreeNode* getDeclaration() const { return declaration_; }
    const char* getProlog() const;                 // "" when absent

    // ---- searches (breadth first from this node; after = start after that node) ----
    TreeNode* searchTag(const TreeNode* after, const char* tag);
    TreeNode* searchTagAndAttribute(const TreeNode* after, const char* tag, const char* attrName,
                                    const char* valuePattern);
    TreeNode* searchTagAndContent(const TreeNode* after, const char* tag, const char* contentPattern);
    TreeNode* searchContent(const TreeNode* after, const char* contentPattern);

    // Converts every tag, content and attribute of the whole tree, its prolog and
    // declaration, from the charset it holds them in to charset and declares
    // charset. The declared charset ("us-ascii" when none) and charset must be
    // names the converter knows (logged when not). False, with the tree unchanged,
    // when either is not known, or when a name, the prolog or the declaration
    // holds a character charset lacks (then in *lacking).
    bool convertToEncoding(const char* charset, TextConverter& converter, LogBase* log, char32_t* lacking = nullptr);

private:
    friend class NodeRef;
    friend class TreeCharset;
    friend class XmlParser;
    friend class XmlWriter;

    // Calls visit for top and every node below it, in document order, without recursion.
    template <class Visit>
    static void forEachIn(TreeNode* top, Visit visit)
    {
        TreeNode* n = top;
        for (;;) {
            visit(n);
            if (n->numChildren() > 0) {
                n = n->getChild(0);
                continue;
            }
            while (n != top && !n->getNextSibling()) n = n->getParent();
            if (n == top) return;
            n = n->getNextSibling();
        }
    }

    static TreeNode* parse(ParseEngine& engine, ProgressMonitor* monitor, LogBase* log);
    static TreeNode* parseAsUtf8(ParseEngine& engine, ProgressMonitor* monitor, LogBase* log);
    void unlink();                                 // detach without a change of charset
    void swapOwnData(TreeNode* other);             // tag, content and attributes as they are
    // Before a swap between two trees: the texts in scope of each node in the
    // other's charset; false, with nothing changed, when one cannot be.
    bool recodeForSwap(TreeNode* other, TreeCharset::Scope scope, char32_t* lacking);
    void addRef();                                 // ownRefs + 1, the root's treeRefs + 1
    void release();                                // ownRefs - 1, then dropTreeRefs(root, 1)
    // root's tree loses n > 0 references; it is deleted when they were its last.
    static void dropTreeRefs(TreeNode* root, int n);

    // The counter node ids come from.
    static std::atomic<int>& ids();
    // A node with the given numbers (from NorvaneObject::serials() and ids()), no tag, no content.
    TreeNode(int serial, int id);
    // How the parser lays its elements out: their numbers, a run at a time, and
    // this thread's slabs, fetched once.
    struct ParseLayout {
        NumberRun serials;
        NumberRun ids;
        bulk::Fillers& fillers;
    };
    // A parsed element with its tag and packed attributes (ends: where each name
    // and value ends in bytes), laid out in bulk blocks where they fit; and its
    // first text.
    static TreeNode* makeParsed(const char* tag, int tagLength, const int* ends, int pieceCount,
                                const char* bytes, int byteCount, ParseLayout& layout);
    // appendChild for an element just made by the parser (no parent, children, references or prolog).
    void appendParsed(TreeNode* child);
    void setParsedContent(const char* bytes, int n);
    // Frees the declaration, prolog, tag, attributes and content (not the
    // children); the node is not to be used afterwards.
    void releaseParts(bulk::ReleaseBatch& batch);
    void setDeclarationAttribute(const char* name, const char* value);
    bool tagEquals(const char* tag, int length) const;
    static void setRootOfSubtree(TreeNode* top, TreeNode* root);
    static int subtreeRefs(TreeNode* top);
    void takeChildren(ExtPtrArray* children);

    // The parts that still lie in bulk blocks just as the parser placed them
    // (tagPlaced...): a tree is freed without looking at them. Every way to change
    // or hand out a part clears its mark.
    enum : unsigned char { tagPlaced = 1, attributesPlaced = 2, contentPlaced = 4 };
    unsigned char placedParts_ = 0;
    // The content was read from a document, where white space at its ends can only
    // have come from character references: the writer writes it as references, so
    // the next read keeps it. Content set whole by a caller is written as it is.
    bool spaceFromReferences_ = false;
    // What freeing a node reads comes first, so it mostly lies in one cache line.
    TreeNode* declaration_ = nullptr;
    StringBuffer* prolog_ = nullptr;
    StringBuffer* tag_ = nullptr;
    AttributeSet* attributes_ = nullptr;
    StringBuffer* content_ = nullptr;
    ExtPtrArray* children_ = nullptr;
    int id_;
    int treeRefs_ = 0;
    int ownRefs_ = 0;
    TreeNode* root_;
    TreeNode* parent_ = nullptr;
    TreeNode* nextSibling_ = nullptr;
    TreeNode* previousSibling_ = nullptr;
};
