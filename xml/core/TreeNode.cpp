/*
 * Keeps an XML document as a tree of nodes that can be parsed, changed, searched, moved between
 * trees and freed. Parsing runs through parse or parseAsUtf8, which settle how the bytes are read
 * and in which charset the tree holds them. Nodes reach their tree through root_, whose
 * declaration gives the charset and whose treeRefs_ counts the references to the whole tree. A
 * move between trees recodes the texts while the old root can still be asked, then relinks the
 * nodes and carries the counts over. placedParts_ marks parts still lying where the parser put
 * them.
 */
#include "core/TreeNode.h"

#include "core/AttributeSet.h"
#include "core/BulkBlocks.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/Queue.h"
#include "core/StringBuffer.h"
#include "core/ParseEngine.h"
#include "core/TextConverter.h"
#include "core/TreeCharset.h"
#include "core/XmlParser.h"
#include "core/XmlWriter.h"

#include "charset/CharsetConvert.h"

#include <text/codepage.h>
#include <text/utf.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Node ids: one process-wide counter, separate from other serial numbers, so the
// ids of nodes made one after the other are consecutive.
std::atomic<int> nextNodeId{100};

// Null counts as length 0, so callers treat a null text and "" alike.
int textLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// An empty text gets no buffer at all; the getters turn the null member back into "".
StringBuffer* newText(const char* text) { return text && *text ? new StringBuffer(text) : nullptr; }

} // namespace

// A new node is the root of its own one-node tree. The counter needs no more than relaxed order:
// the ids must differ, but no other data is published through them.
TreeNode::TreeNode(const char* tag, const char* content)
    : tag_(newText(tag)), content_(newText(content)), id_(nextNodeId.fetch_add(1, std::memory_order_relaxed)), root_(this)
{
}

// Leaves the id counter alone: makeParsed brings numbers it has already drawn from the layout's
// runs.
TreeNode::TreeNode(int serial, int id) : NorvaneObject(serial), id_(id), root_(this) {}

std::atomic<int>& TreeNode::ids()
{
    return nextNodeId;
}

// Frees what the node owns except its children. The pointers are not reset, so this has to be the
// last use of the node's parts. A part without its mark may have been changed since parsing: it is
// first asked to give itself back, and is deleted only when giveBackPlaced says no.
inline void TreeNode::releaseParts(bulk::ReleaseBatch& batch)
{
    delete declaration_;
    delete prolog_;
    // Parts still where the parser placed them go back unread: the object and
    // its data, two pieces of one block each.
    if (placedParts_ & tagPlaced) batch.release(tag_, 2);
    else if (tag_ && !tag_->giveBackPlaced(batch)) delete tag_;
    if (placedParts_ & attributesPlaced) batch.release(attributes_, 2);
    else if (attributes_ && !attributes_->giveBackPlaced(batch)) delete attributes_;
    if (placedParts_ & contentPlaced) batch.release(content_, 2);
    else if (content_ && !content_->giveBackPlaced(batch)) delete content_;
}

TreeNode::~TreeNode()
{
    bulk::ReleaseBatch batch; // the parts of neighbouring nodes share slabs
    releaseParts(batch);
    // A leaf is done here. So is a node whose children were taken by the loop below, which is why
    // deleting it there does not recurse.
    if (!children_) return;
    // Deep trees are freed without recursion: each node's children are moved onto
    // a work list before the node itself goes. They are taken last first, so
    // nodes go in document order, which is the order a parsed tree lies in memory.
    std::vector<TreeNode*> pending;
    // For children A, B, C the list receives C, B, A, so A comes off the back first. A's own
    // children are then pushed above B and go before it, which gives document order.
    auto takeChildren = [&pending](TreeNode* n) {
        for (int i = n->children_->getSize() - 1; i >= 0; --i)
            pending.push_back(static_cast<TreeNode*>(n->children_->elementAt(i)));
        delete n->children_;
        // Must be null before the node is deleted, or its destructor would walk the children a
        // second time.
        n->children_ = nullptr;
    };
    takeChildren(this);
    // Freeing waits on memory, not on work: each node's block is fetched a few
    // nodes before its turn.
    constexpr size_t ahead = 8;
    while (!pending.empty()) {
        // The index below is valid only with more than 8 entries: with 9 it is 0, the oldest
        // entry. Four steps of 64 bytes cover the first 256 bytes of that node.
        if (pending.size() > ahead) {
            const char* next = reinterpret_cast<const char*>(pending[pending.size() - 1 - ahead]);
            for (int line = 0; line < 4; ++line) __builtin_prefetch(next + 64 * line);
        }
        TreeNode* n = pending.back();
        pending.pop_back();
        if (n->children_) takeChildren(n);
        // A placed node lies inside a block shared with its tag, so it goes back to the batch as
        // one piece and must not meet delete.
        if (n->isBulkPlaced()) {
            // Its parts, then the node: without its destructor, which would do no more.
            n->releaseParts(batch);
            batch.release(n);
        } else {
            delete n; // its children were taken: it frees its parts alone
        }
    }
}

// ---- parsing and writing ----

TreeNode* TreeNode::parseText(const StringBuffer& text, ProgressMonitor* monitor, LogBase* log)
{
    return parseText(text.getString(), text.getSize(), monitor, log);
}

TreeNode* TreeNode::parseText(const char* text, int n, ProgressMonitor* monitor, LogBase* log)
{
    // The text is NUL-terminated and is not changed while parsing: read in place.
    ParseEngine engine;
    // Borrowed, not handed over: the caller's text has to stay unchanged until the parse returns.
    engine.borrowText(text, n);
    return parse(engine, monitor, log);
}

TreeNode* TreeNode::parseBytes(const char* bytes, int n, ProgressMonitor* monitor, LogBase* log)
{
    ParseEngine engine;
    engine.loadBytes(bytes, n);
    return parse(engine, monitor, log);
}

// Chooses between two routes. Most texts are parsed as they stand; one whose charset has bytes
// that can look like markup is first turned into UTF-8, parsed, and its tree moved back into the
// declared charset by parseAsUtf8.
TreeNode* TreeNode::parse(ParseEngine& engine, ProgressMonitor* monitor, LogBase* log)
{
    const std::string_view text(engine.begin(), static_cast<size_t>(engine.length()));
    // A copy of the name, not a view into the text, so it survives the reload of the engine below.
    const std::string name = TreeCharset::declaredIn(text);
    const unsigned source = TreeCharset::named(name).convertedFrom();
    // A byte text that declares 16 or 32 bits is not in them (the parser refuses
    // one that is).
    if (!source || CharsetConvert::isWideCodePage(static_cast<int>(source)))
        return XmlParser(engine, monitor, log).parseDocument();
    // Read by characters: bytes of markup may stand inside a character there.
    const std::optional<std::u16string> units = text::toUtf16(source, text, true);
    // Bytes the charset does not define end the parse with null; nothing has been built yet that
    // would need freeing.
    if (!units) {
        if (log) {
            log->logError("The text holds bytes that are no characters of the charset it declares");
            log->logData("charset", name.c_str());
        }
        return nullptr;
    }
    const std::string utf8 = text::utf16ToUtf8(*units);
    // The engine takes its length as an int, and the conversion can lengthen a text: a two-byte
    // character may need three bytes in UTF-8. A size that does not fit is refused before the cast
    // could cut it.
    if (utf8.size() >= static_cast<size_t>(INT_MAX)) throw std::bad_alloc();
    // Replaces the bytes that the view named text refers to, so that view must not be read from
    // here on.
    engine.loadBytes(utf8.data(), static_cast<int>(utf8.size()));
    return parseAsUtf8(engine, monitor, log);
}

// For a text that is UTF-8 whatever its declaration names. It skips the charset choice in parse,
// which would take the declaration at its word.
TreeNode* TreeNode::parseUtf8Text(const StringBuffer& text, ProgressMonitor* monitor, LogBase* log)
{
    ParseEngine engine;
    engine.borrowText(text.getString(), text.getSize());
    return parseAsUtf8(engine, monitor, log);
}

// Parses everything as UTF-8 first and only then moves the tree into the charset its declaration
// asks for, because that declaration is part of the tree just read.
TreeNode* TreeNode::parseAsUtf8(ParseEngine& engine, ProgressMonitor* monitor, LogBase* log)
{
    XmlParser parser(engine, monitor, log);
    // Has to be set before parseDocument, so that the declared encoding does not decide how the
    // bytes are read.
    parser.readAsUtf8();
    TreeNode* root = parser.parseDocument();
    char32_t lacking = 0;
    // In content, a character the charset lacks becomes a reference, such as "&#8804;", and the
    // move goes on. In a tag or attribute name, the prolog or the declaration it cannot, and the
    // move fails.
    if (root && !TreeCharset::recode(root, TreeCharset(), TreeCharset::of(root), TreeCharset::Scope::Document,
                                     &lacking)) {
        if (log) {
            // Room enough: "U+", at most eight hex digits and the terminator make 11 bytes.
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(lacking));
            log->logError("The text holds a character the charset it declares cannot hold");
            log->logData("character", code);
        }
        // The failed move left the texts in UTF-8 under a declaration that says otherwise, so the
        // tree cannot be handed out.
        delete root;
        return nullptr;
    }
    return root;
}

TreeNode* TreeNode::parseFile(const char* path, LogBase* log, bool autoFix, ProgressMonitor* monitor)
{
    ParseEngine engine;
    if (!engine.loadFile(path, log)) {
        if (log) log->logError("Failed to initialize parse engine.");
        return nullptr;
    }
    // Dropping characters changes the text under the engine, so the restart follows it and comes
    // before parse asks for the start and length.
    if (autoFix) {
        engine.text().dropControlChars();
        engine.restart();
    }
    return parse(engine, monitor, log);
}

void TreeNode::serialize(const TreeNode* node, StringBuffer& out)
{
    XmlWriter::serialize(node, out);
}

// Builds a node from the parser's raw pieces. The attribute bytes lie end to end, name, value,
// name, value, and ends[k] is the offset just behind piece k. Node and tag share one block when
// bulk memory is on and the sizes fit; otherwise everything is made on the heap.
TreeNode* TreeNode::makeParsed(const char* tag, int tagLength, const int* ends, int pieceCount,
                               const char* bytes, int byteCount, ParseLayout& layout)
{
    NumberRun& serials = layout.serials;
    NumberRun& ids = layout.ids;
    // Rounded up to a multiple of 8, for example 100 to 104, so that the tag placed right behind
    // the node is aligned.
    constexpr std::size_t nodeSize = (sizeof(TreeNode) + 7) & ~std::size_t(7);
    std::size_t tagSize = tagLength > 0 ? StringBuffer::bulkSize(tagLength) : 0;
    std::size_t setSize = pieceCount > 0 ? AttributeSet::bulkSize(pieceCount, byteCount) : 0;
    // Either block being too large sends the whole node to the heap, where no placed mark is set
    // and the parts are freed as ordinary objects.
    if (!bulk::enabled() || nodeSize + tagSize > bulk::maxBlock || setSize > bulk::maxBlock) {
        const int serial = serials.take();
        auto* node = new TreeNode(serial, ids.take());
        if (tagLength > 0) node->tag_ = new StringBuffer(tag, tagLength);
        // With bytes "id7" and ends {2, 3}, the name is bytes 0 to 2, "id", the value is byte 2,
        // "7", and the next name starts at 3. A last name without a value is passed over.
        for (int k = 0, start = 0; k + 1 < pieceCount; k += 2) {
            node->attributeSet().add(bytes + start, ends[k] - start, bytes + ends[k], ends[k + 1] - ends[k]);
            start = ends[k + 1];
        }
        return node;
    }
    // The node with its tag among the nodes, its attributes among the texts.
    auto* block = static_cast<char*>(bulk::allocate(layout.fillers, nodeSize + tagSize, tagSize ? 3 : 1));
    // Drawn before the tag's serial, so the node comes first in the run. The block was allocated
    // as three pieces with a tag, one for the node and two for the tag, matching what the
    // destructor and releaseParts give back.
    const int serial = serials.take();
    auto* node = new (block) TreeNode(serial, ids.take());
    // Tells the destructor's loop to return this node to its batch instead of deleting it.
    node->setBulkPlaced();
    if (tagSize) node->tag_ = StringBuffer::placeInBulk(block + nodeSize, tag, tagLength, serials.take());
    if (setSize)
        node->attributes_ = AttributeSet::placeInBulk(bulk::allocate(layout.fillers, setSize, 2, bulk::Run::texts),
                                                      ends, pieceCount, bytes, byteCount);
    // A node with a tag and no attributes gets tagPlaced alone. releaseParts trusts these bits
    // without looking at the parts, so a bit may stand only for a part that was really placed.
    node->placedParts_ = (tagSize ? tagPlaced : 0) | (setSize ? attributesPlaced : 0);
    return node;
}

void TreeNode::setParsedContent(const char* bytes, int n)
{
    delete content_;
    // Cleared first because the heap branch below does not touch it, and a heap buffer must not
    // carry the mark.
    placedParts_ &= ~contentPlaced;
    if (bulk::enabled() && static_cast<std::size_t>(StringBuffer::bulkSize(n)) <= bulk::maxBlock) {
        // Allocated as two pieces, the object and its data, the same number releaseParts returns
        // for it.
        content_ = StringBuffer::placeInBulk(bulk::allocate(StringBuffer::bulkSize(n), 2, bulk::Run::texts), bytes, n);
        placedParts_ |= contentPlaced;
    } else {
        content_ = new StringBuffer(bytes, n);
    }
}

// ---- tag and content ----

void TreeNode::setTag(const char* text)
{
    tagBuffer().setString(text);
}

// Makes the buffer on demand, so there is something to refer to even for a node without a tag.
// Without its mark, the tag is examined again when the node is freed.
StringBuffer& TreeNode::tagBuffer()
{
    placedParts_ &= ~tagPlaced; // the caller may change it
    if (!tag_) tag_ = new StringBuffer(static_cast<const char*>(nullptr));
    return *tag_;
}

const char* TreeNode::getTag() const
{
    return tag_ ? tag_->getString() : "";
}

// A node without a tag gives a null BSTR here, where getTag gives "".
BSTR TreeNode::tagAsWide() const
{
    return tag_ ? tag_->toBstr() : nullptr;
}

void TreeNode::setContent(const char* text)
{
    // The mark describes the text being replaced, so it must not outlive it.
    spaceFromReferences_ = false;
    // Null empties an existing buffer but does not create one for a node that had none.
    if (text) contentBuffer().setString(text);
    else if (content_) content_->clear();
}

// Takes a length instead of relying on a terminator, so the bytes may include NUL.
void TreeNode::setContentBytes(const char* bytes, int n)
{
    spaceFromReferences_ = false;
    if (!bytes) {
        if (content_) content_->clear();
        return;
    }
    StringBuffer& content = contentBuffer();
    content.clear();
    content.appendBytes(bytes, n);
}

void TreeNode::appendContent(const char* text)
{
    // Appending nothing creates no buffer and leaves the placed mark standing.
    if (text && *text) contentBuffer().append(text);
}

StringBuffer& TreeNode::contentBuffer()
{
    placedParts_ &= ~contentPlaced; // the caller may change it
    if (!content_) content_ = new StringBuffer(static_cast<const char*>(nullptr));
    return *content_;
}

const char* TreeNode::getContent() const
{
    return content_ ? content_->getString() : "";
}

// ---- attributes ----

AttributeSet& TreeNode::attributeSet()
{
    placedParts_ &= ~attributesPlaced; // the caller may change it
    if (!attributes_) attributes_ = new AttributeSet();
    return *attributes_;
}

int TreeNode::numAttributes() const
{
    return attributes_ ? attributes_->count() : 0;
}

void TreeNode::getAttributeName(int i, StringBuffer& out) const
{
    out.clear();
    const char *name, *value;
    int nameLength, valueLength;
    if (attributes_ && attributes_->entry(i, &name, &nameLength, &value, &valueLength)) out.appendBytes(name, nameLength);
}

// The result tells a missing attribute from one with an empty value; out is empty in both cases.
bool TreeNode::getAttributeValue(int i, StringBuffer& out) const
{
    out.clear();
    const char *name, *value;
    int nameLength, valueLength;
    if (!attributes_ || !attributes_->entry(i, &name, &nameLength, &value, &valueLength)) return false;
    out.appendBytes(value, valueLength);
    return true;
}

// When no attribute has the name, out keeps what it held, since getAttributeValue, which clears
// it, is not reached.
bool TreeNode::getAttrValue(const char* name, StringBuffer& out) const
{
    if (!attributes_) return false;
    int i = attributes_->find(name, textLength(name));
    return i >= 0 && getAttributeValue(i, out);
}

void TreeNode::addAttribute(const char* name, const char* value)
{
    addAttributeBytes(name, textLength(name), value, textLength(value));
}

void TreeNode::addAttributeBytes(const char* name, int nameLength, const char* value, int valueLength)
{
    // An attribute without a name is dropped silently; an empty value is allowed.
    if (!name || nameLength <= 0) return;
    attributeSet().add(name, nameLength, value, valueLength);
}

// Removing first keeps a second attribute of the same name from being added. It does no harm when
// there is none yet.
void TreeNode::updateAttribute(const char* name, const char* value)
{
    removeAttribute(name);
    addAttribute(name, value);
}

void TreeNode::removeAttribute(const char* name)
{
    if (attributes_) attributes_->remove(name, textLength(name));
}

void TreeNode::removeAllAttributes()
{
    placedParts_ &= ~attributesPlaced; // its data goes
    if (attributes_) attributes_->removeAll();
}

// Compares bytes exactly, with a null value standing for an empty one. The lengths are compared
// first, which keeps memcmp inside both texts.
bool TreeNode::hasAttrWithValue(const char* name, const char* value) const
{
    int wantedLength = textLength(value);
    for (int i = 0; i < numAttributes(); ++i) {
        const char *n, *v;
        int nl, vl;
        attributes_->entry(i, &n, &nl, &v, &vl);
        if (nl == textLength(name) && nl > 0 && std::memcmp(n, name, nl) == 0 && vl == wantedLength &&
            std::memcmp(v, value ? value : "", vl) == 0)
            return true;
    }
    return false;
}

bool TreeNode::hasAttrMatching(const char* name, const char* pattern) const
{
    int nameLength = textLength(name);
    if (nameLength == 0) return false;
    for (int i = 0; i < numAttributes(); ++i) {
        const char *n, *v;
        int nl, vl;
        attributes_->entry(i, &n, &nl, &v, &vl);
        // Goes on after a value that does not match as well, so a later attribute of the same name
        // still gets its chance.
        if (nl != nameLength || std::memcmp(n, name, nl) != 0) continue;
        // The match wants a terminated text: short values on the stack, long ones on the heap.
        char small[500];
        std::unique_ptr<char[]> large;
        char* value = small;
        // Up to 499 bytes fit on the stack with their terminator; 500 and more go to the heap.
        if (vl >= static_cast<int>(sizeof small)) {
            large.reset(new char[vl + 1]);
            value = large.get();
        }
        std::memcpy(value, v, vl);
        value[vl] = 0;
        if (wildcardMatch(value, pattern ? pattern : "", true)) return true;
    }
    return false;
}

// ---- children ----

bool TreeNode::appendChild(TreeNode* child, char32_t* lacking)
{
    // Refused before anything moves: detaching an ancestor first would cut it (and
    // this node) out of its tree and could delete what was left. Only a node of this
    // tree can be an ancestor, so a parser's fresh node costs no walk.
    if (!child || (child->root_ == root_ && child->contains(this))) return false;
    // Done while the child is still linked and still has its declaration, because its present
    // charset is read from its root. A refusal here leaves both trees as they were.
    if (child->root_ != root_ &&
        !TreeCharset::recode(child, TreeCharset::of(child), TreeCharset::of(this), TreeCharset::Scope::Subtree, lacking))
        return false;
    // unlink and not detach: detach would move the texts to UTF-8, undoing the recoding just done.
    // A child already under this node takes the same way and ends up last.
    if (child->parent_) {
        child->unlink();
    } else if (child->declaration_ || child->prolog_) {
        // Only a root carries a declaration and a prolog: a former root written
        // inside another element would hold them in the middle of the document.
        delete child->declaration_;
        child->declaration_ = nullptr;
        delete child->prolog_;
        child->prolog_ = nullptr;
    }
    if (!children_) children_ = new ExtPtrArray(15, 15);
    // Read after the unlink: if the child was itself the last one, it would otherwise become its
    // own sibling.
    TreeNode* last = lastChild();
    if (last) last->nextSibling_ = child;
    child->previousSibling_ = last;
    child->nextSibling_ = nullptr;
    children_->append(child);
    child->parent_ = this;
    setRootOfSubtree(child, root_);
    // The child is a root by now, so its treeRefs_ covers its whole subtree. With 2 references
    // here and 1 there, this tree has 3 and the child's own count goes to 0.
    root_->treeRefs_ += child->treeRefs_;
    child->treeRefs_ = 0;
    return true;
}

// The parser's short way, without the checks, recoding and counting of appendChild. The child must
// be fresh: without parent, references or children, since only its own root_ is set.
void TreeNode::appendParsed(TreeNode* child)
{
    if (!children_) children_ = new ExtPtrArray(15, 15);
    TreeNode* last = lastChild();
    if (last) last->nextSibling_ = child;
    child->previousSibling_ = last;
    children_->append(child);
    child->parent_ = this;
    child->root_ = root_;
}

void TreeNode::setRootOfSubtree(TreeNode* top, TreeNode* root)
{
    forEachIn(top, [root](TreeNode* n) { n->root_ = root; });
}

// Tree counts are kept at roots alone, so a subtree's share has to be added up from its nodes' own
// references.
int TreeNode::subtreeRefs(TreeNode* top)
{
    int sum = 0;
    forEachIn(top, [&sum](TreeNode* n) { sum += n->ownRefs_; });
    return sum;
}

void TreeNode::detach()
{
    if (!parent_) return;
    // Must be asked before unlink: afterwards this node is a root without a declaration and would
    // pass for UTF-8.
    const TreeCharset held = TreeCharset::of(this);
    unlink();
    // UTF-8 lacks no character, so this move needs no place to report one. The parent is checked
    // again because unlink can return without having changed anything.
    if (!parent_ && !held.isUtf8()) TreeCharset::recode(this, held, TreeCharset(), TreeCharset::Scope::Subtree, nullptr);
}

void TreeNode::unlink()
{
    if (!parent_ || !parent_->children_) return;
    ExtPtrArray* siblings = parent_->children_;
    // Looked for from the end: emptying a node detaches its children last first, and
    // each detach then finds its child at once.
    int index = -1;
    for (int i = siblings->getSize() - 1; i >= 0; --i) {
        if (siblings->elementAt(i) == this) {
            index = i;
            break;
        }
    }
    if (index < 0) return;
    // Taking B out of A, B, C makes C follow A and A precede C; at either end one of the two steps
    // falls away.
    if (previousSibling_) previousSibling_->nextSibling_ = nextSibling_;
    if (nextSibling_) nextSibling_->previousSibling_ = previousSibling_;
    siblings->removeAt(index);

    // The subtree takes its references along: if the tree has 3 and the subtree 1, the old root
    // keeps 2. The drop comes last because it may delete the old root, and by then this node no
    // longer belongs to it. With no references to move it is skipped, as a tree nobody has
    // referenced yet stands at 0 and would be deleted.
    int refs = subtreeRefs(this);
    TreeNode* oldRoot = root_;
    parent_ = nullptr;
    previousSibling_ = nextSibling_ = nullptr;
    treeRefs_ = refs;
    setRootOfSubtree(this, this);
    // The old tree goes when this subtree carried its last references.
    if (refs > 0) dropTreeRefs(oldRoot, refs);
}

// Climbs from the node to its root, so the cost is the depth, not the size of the tree. A node
// contains itself; null is contained nowhere.
bool TreeNode::contains(const TreeNode* node) const
{
    for (const TreeNode* n = node; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

int TreeNode::numChildren() const
{
    return children_ ? children_->getSize() : 0;
}

TreeNode* TreeNode::getChild(int i) const
{
    return children_ ? static_cast<TreeNode*>(children_->elementAt(i)) : nullptr;
}

TreeNode* TreeNode::lastChild() const
{
    return children_ ? static_cast<TreeNode*>(children_->last()) : nullptr;
}

bool TreeNode::tagEquals(const char* tag, int length) const
{
    int own = tag_ ? tag_->getSize() : 0;
    // The length test comes first: tag_ is read only when its length is above 0, and so is not
    // null. A node without a tag equals the empty tag.
    return own == length && (length == 0 || std::memcmp(tag_->getString(), tag, length) == 0);
}

TreeNode* TreeNode::firstChildWithTag(const char* tag) const
{
    return nthChildWithTag(0, tag);
}

TreeNode* TreeNode::nthChildWithTag(int n, const char* tag) const
{
    int length = textLength(tag);
    for (int i = 0; i < numChildren(); ++i) {
        TreeNode* child = getChild(i);
        // n goes down only at a child whose tag matches, so n = 1 passes over the first match and
        // returns the second. A negative n finds nothing.
        if (child->tagEquals(tag, length) && n-- == 0) return child;
    }
    return nullptr;
}

int TreeNode::countChildrenWithTag(const char* tag) const
{
    int length = textLength(tag);
    int count = 0;
    for (int i = 0; i < numChildren(); ++i) count += getChild(i)->tagEquals(tag, length);
    return count;
}

// ---- sharing ----

void TreeNode::addRef()
{
    // Counted twice: the node's own count tells how many references move with it to another tree,
    // the root's keeps the whole tree alive.
    ++ownRefs_;
    ++root_->treeRefs_;
}

void TreeNode::release()
{
    // The node's own count goes first, because the drop may delete the tree and this node with it.
    --ownRefs_;
    dropTreeRefs(root_, 1);
}

void TreeNode::dropTreeRefs(TreeNode* root, int n)
{
    root->treeRefs_ -= n;
    if (root->treeRefs_ == 0) delete root;
}

int TreeNode::treeRefCount() const
{
    return root_->treeRefs_;
}

int TreeNode::treeId() const
{
    // The root's id, so it changes when the node moves to another tree.
    return root_->id_;
}

// ---- swaps ----

bool TreeNode::recodeForSwap(TreeNode* other, TreeCharset::Scope scope, char32_t* lacking)
{
    if (root_ == other->root_) return true;
    const TreeCharset mine = TreeCharset::of(this), theirs = TreeCharset::of(other);
    // Charsets are equal when their held code pages are, so two declarations both held as UTF-8
    // need no recoding.
    if (mine == theirs) return true;
    // Each side in the charset of the tree it moves to, checked before either moves.
    if (!TreeCharset::recode(this, mine, theirs, scope, lacking)) return false;
    if (TreeCharset::recode(other, theirs, mine, scope, lacking)) return true;
    TreeCharset::recode(this, theirs, mine, scope, nullptr); // back as it was: it came from there
    return false;
}

bool TreeNode::swapNodeData(TreeNode* other, char32_t* lacking)
{
    // Null is accepted as nothing to do, while swapWith refuses it.
    if (!other || other == this) return true;
    if (!recodeForSwap(other, TreeCharset::Scope::Node, lacking)) return false;
    swapOwnData(other);
    return true;
}

void TreeNode::swapOwnData(TreeNode* other)
{
    // Gives both sides real buffers and clears the placed marks of tags and contents. That leaves
    // the attributes' mark as the only one to exchange below.
    tagBuffer();
    other->tagBuffer();
    contentBuffer();
    other->contentBuffer();
    std::swap(tag_, other->tag_);
    std::swap(content_, other->content_);
    std::swap(spaceFromReferences_, other->spaceFromReferences_);
    std::swap(attributes_, other->attributes_);
    // The attributes take their mark along.
    const unsigned char mine = placedParts_ & attributesPlaced;
    placedParts_ = (placedParts_ & ~attributesPlaced) | (other->placedParts_ & attributesPlaced);
    other->placedParts_ = (other->placedParts_ & ~attributesPlaced) | mine;
}

// Only the parent links change; the sibling links stay right because the row moves as a whole. The
// array held before is not freed, so the caller must have kept it.
void TreeNode::takeChildren(ExtPtrArray* children)
{
    children_ = children;
    for (int i = 0; i < numChildren(); ++i) getChild(i)->parent_ = this;
}

bool TreeNode::swapWith(TreeNode* other, char32_t* lacking)
{
    if (!other) return false;
    if (other == this) return true;
    // Swapping with a node of one's own subtree would make a cycle: refused.
    if (contains(other) || other->contains(this)) return false;
    if (!recodeForSwap(other, TreeCharset::Scope::Subtree, lacking)) return false;
    swapOwnData(other);

    ExtPtrArray* mine = children_;
    takeChildren(other->children_);
    other->children_ = nullptr;
    // s counts the references arriving with the other node's children, t those leaving with this
    // node's. The two nodes stay in their trees, and so do the references to them.
    int s = 0;
    for (int i = 0; i < numChildren(); ++i) {
        s += subtreeRefs(getChild(i));
        setRootOfSubtree(getChild(i), root_);
    }
    other->takeChildren(mine);
    int t = 0;
    for (int i = 0; i < other->numChildren(); ++i) {
        t += subtreeRefs(other->getChild(i));
        setRootOfSubtree(other->getChild(i), other->root_);
    }
    // With s = 2 and t = 5 the other tree gains 3 and this one loses 3. Within one tree the two
    // steps cancel out.
    other->root_->treeRefs_ += t - s;
    root_->treeRefs_ += s - t;
    return true;
}

// ---- declaration and prolog ----

void TreeNode::setDeclarationAttribute(const char* name, const char* value)
{
    TreeNode* root = root_;
    // XML requires a version in the declaration, so a new one gets it before the attribute asked
    // for.
    if (!root->declaration_) {
        root->declaration_ = new TreeNode("xml", nullptr);
        root->declaration_->addAttribute("version", "1.0");
    }
    root->declaration_->updateAttribute(name, value);
}

void TreeNode::setStandalone(const char* value)
{
    setDeclarationAttribute("standalone", value);
}

void TreeNode::setEncoding(const char* value)
{
    // Changes the name alone and leaves the bytes of the texts; redeclareEncoding is the call that
    // moves them too.
    setDeclarationAttribute("encoding", value);
}

bool TreeNode::redeclareEncoding(const char* value, char32_t* lacking)
{
    // From what the tree holds (UTF-8 without a declaration) to what it will hold.
    if (!TreeCharset::recode(root_, TreeCharset::of(this), TreeCharset::named(value ? value : ""),
                             TreeCharset::Scope::Document, lacking))
        return false;
    // Set after the recoding, which reads the old charset from the declaration. On a refusal the
    // old name therefore still stands and still fits the texts.
    setEncoding(value);
    return true;
}

bool TreeNode::getStandalone(StringBuffer& out) const
{
    return root_->declaration_ && root_->declaration_->getAttrValue("standalone", out);
}

bool TreeNode::getEncoding(StringBuffer& out) const
{
    return root_->declaration_ && root_->declaration_->getAttrValue("encoding", out);
}

void TreeNode::setProlog(const char* text)
{
    // Works on this very node, while the declaration setters go to the root.
    delete prolog_;
    prolog_ = newText(text);
}

const char* TreeNode::getProlog() const
{
    return prolog_ ? prolog_->getString() : "";
}

// ---- searches ----

namespace {

// Breadth-first walk from start; the first node after `after` (or from start
// itself when after is null) that passes the test.
TreeNode* breadthFirst(TreeNode* start, const TreeNode* after, const std::function<bool(TreeNode*)>& test)
{
    TreeNode* found = nullptr;
    {
        // level holds nodes waiting for their test, parents those whose children have yet to be
        // queued. For a root r with children a and b, where a has c and b has d, the order is r,
        // a, b, c, d.
        Queue level, parents;
        level.put(start);
        bool testing = after == nullptr;
        while (!found && !level.isEmpty()) {
            while (!level.isEmpty()) {
                TreeNode* n = level.take();
                if (testing && test(n)) {
                    found = n;
                    break;
                }
                // Comes after the test, so the node `after` itself is not a hit. If it does not
                // lie under start, testing stays off and the result is null.
                if (!testing && n == after) testing = true;
                if (n->numChildren() > 0) parents.put(n);
            }
            if (!found && !parents.isEmpty()) {
                TreeNode* m = parents.take();
                for (int i = 0; i < m->numChildren(); ++i) level.put(m->getChild(i));
            }
        }
    }
    // The inner block has ended by now, so both queues are gone before the spare list is emptied.
    Queue::emptySpareList();
    return found;
}

} // namespace

// Passing the last hit as `after` gives the next one, though each call walks again from this node.
// An empty tag finds nodes without a tag; a null one finds nothing.
TreeNode* TreeNode::searchTag(const TreeNode* after, const char* tag)
{
    if (!tag) return nullptr;
    int length = textLength(tag);
    return breadthFirst(this, after, [&](TreeNode* n) { return n->tagEquals(tag, length); });
}

TreeNode* TreeNode::searchTagAndAttribute(const TreeNode* after, const char* tag, const char* attrName,
                                          const char* valuePattern)
{
    if (!tag) return nullptr;
    int length = textLength(tag);
    // The cheap tag comparison comes first, so attributes are matched only on nodes with the right
    // tag. An empty or null attrName matches no node.
    return breadthFirst(this, after, [&](TreeNode* n) {
        return n->tagEquals(tag, length) && n->hasAttrMatching(attrName, valuePattern);
    });
}

TreeNode* TreeNode::searchTagAndContent(const TreeNode* after, const char* tag, const char* contentPattern)
{
    if (!tag) return nullptr;
    int length = textLength(tag);
    return breadthFirst(this, after, [&](TreeNode* n) {
        return n->tagEquals(tag, length) && wildcardMatch(n->getContent(), contentPattern, true);
    });
}

TreeNode* TreeNode::searchContent(const TreeNode* after, const char* contentPattern)
{
    // A node without content is tested as "", so a pattern that accepts an empty text finds it
    // too.
    return breadthFirst(this, after, [&](TreeNode* n) { return wildcardMatch(n->getContent(), contentPattern, true); });
}

// ---- charset conversion ----

bool TreeNode::convertToEncoding(const char* charset, TextConverter& converter, LogBase* log, char32_t* lacking)
{
    StringBuffer from;
    // A tree that declares no encoding is announced to the converter as us-ascii. The texts
    // themselves are moved by redeclareEncoding, which goes by what the tree holds.
    if (!getEncoding(from)) from.setString("us-ascii");
    bool fromKnown = converter.setFromCharset(from.getString(), log);
    if (!fromKnown && log) log->logError("Invalid FROM Charset (11)");
    // Tried even when the first charset failed, so that the log names both errors in one call.
    bool toKnown = converter.setToCharset(charset, log);
    if (!toKnown && log) log->logError("Invalid TO Charset (3)");
    // Converting from or to a charset that is not known would garble every
    // non-ASCII text: the tree is left as it is.
    if (!fromKnown || !toKnown) return false;
    return redeclareEncoding(charset, lacking);
}
