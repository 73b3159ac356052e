// Moving through the tree, handing nodes back as node objects, and moving
// subtrees within a tree or between trees.
#include "CNorvaneXml.h"

#include "BstrText.h"
#include "HeldText.h"
#include "MarkupNames.h"

#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <stdexcept>

namespace {

constexpr char kCreateFailed[] = "Failed to create NorvaneXml COM object";
constexpr char kUnexpected[] = "Unexpected error.";

// The neighbours the lookups and the 2-family hand back.
TreeNode* firstChildOf(const TreeNode* n) { return n->numChildren() > 0 ? n->getChild(0) : nullptr; }
TreeNode* lastChildOf(const TreeNode* n) { return n->lastChild(); }
TreeNode* nextSiblingOf(const TreeNode* n) { return n->getNextSibling(); }
TreeNode* previousSiblingOf(const TreeNode* n) { return n->getPreviousSibling(); }
TreeNode* parentOf(const TreeNode* n) { return n->getParent(); }
TreeNode* rootOf(const TreeNode* n) { return n->getRoot(); }

// A name a look-up is given, trimmed, in the charset of the tree it looks in:
// `held` is false when that charset cannot hold it (so no node has it).
struct LookupName : TrimmedText {
    // The base class trims the name first and holdIn then works on that trimmed text, so callers
    // test `held` before they search with getString(). Messages that should show the name as the
    // caller gave it build a fresh TrimmedText from the argument instead.
    LookupName(const TreeNode* node, BSTR name) : TrimmedText(name) { held = holdIn(node, *this, TreeCharset::As::Name); }
    bool held = false;
};

// A text a search matches, in the charset of the tree it searches.
struct LookupText : StringBuffer {
    // The length comes from SysStringLen, which is 0 for a null BSTR, so a null argument never has
    // its characters counted.
    LookupText(const TreeNode* node, BSTR text) : StringBuffer(static_cast<const char16_t*>(text), SysStringLen(text))
    {
        // The answer of holdIn is not kept: unlike a name, a text does not stop the search.
        holdIn(node, *this, TreeCharset::As::Text);
    }
};

} // namespace

// Wraps a node in a new object. The only failure is E_OUTOFMEMORY; callers add their own log entry
// or message to it.
HRESULT CNorvaneXml::returnNode(TreeNode* node, INorvaneXml** result)
{
    *result = nullptr;
    // No node is a valid answer: S_OK with a null object, which is how the look-ups and searches
    // report "none".
    if (!node)
        return S_OK;
    // Held while its object is made: a fresh or detached tree that nobody else holds
    // goes with this reference when there is no memory for the object.
    NodeRef held(node);
    *result = wrapNode(node);
    return *result ? S_OK : E_OUTOFMEMORY;
}

// The last step of operations that run in inEagerContext: it wraps the node and closes the context
// in one go. The flag given to leaveContext is true for a failure, and its result is the
// operation's result, so every path out of such an operation has to end in one leaveContext call.
HRESULT CNorvaneXml::returnNodeInContext(TreeNode* node, INorvaneXml** result)
{
    if (SUCCEEDED(returnNode(node, result)))
        return leaveContext(false);
    logError(kCreateFailed);
    return leaveContext(true);
}

// Range-checked access shared by the index operations. The pointer handed back is a plain one, so
// the caller has to wrap it or set it on an object to keep the node; `context` is the operation
// name the failure is reported under.
HRESULT CNorvaneXml::childAt(const char* context, LONG index, TreeNode** child)
{
    *child = nullptr;
    // With three children, indexes 0 to 2 reach getChild; -1 and 3 skip it, leave *child null and
    // end in the failure below.
    if (index >= 0 && index < node_->numChildren())
        *child = node_->getChild(index);
    if (*child)
        return S_OK;
    return fail(context, "No child at this index", {{"index", int(index)}});
}

// Re-points an existing object instead of making a new one, which is the core of the 2-family. A
// target that is not this component's object is answered with an exception, not an HRESULT, so
// call this only from inside guarded, as its callers do.
HRESULT CNorvaneXml::pointAt(INorvaneXml* target, TreeNode* node, LONG* found)
{
    CNorvaneXml* object = fromInterface(target);
    if (!object)
        throw std::invalid_argument("not a NorvaneXml object");
    if (found)
        *found = 0;
    // Without a node the target keeps the node it had and the call still succeeds; only *found,
    // when given, tells the two cases apart.
    if (node) {
        object->setNode(node);
        if (found)
            *found = 1;
    }
    return S_OK;
}

// ---------------------------------------------------------------- look-ups

HRESULT CNorvaneXml::get_NumChildren(LONG* count)
{
    // A null pointer is tolerated here and still answers S_OK, whereas the other operations refuse
    // it.
    if (count)
        *count = node_->numChildren();
    return S_OK;
}

// The look-ups share one shape: a null result is refused, find(node) picks the node
// (null hands back null) or fails itself, and the node goes back as a new object.
template <class Find>
HRESULT CNorvaneXml::nodeObject(const char* op, INorvaneXml** result, Find find, const char* fault)
{
    // Cleared before guarded starts, so the caller sees null on every failure path. The null test
    // itself waits until inside guarded, where fail can report it under the operation's name.
    if (result)
        *result = nullptr;
    return guarded(
        op,
        [&] {
            if (!result)
                return fail(op, "Parameter is NULL");
            TreeNode* node = nullptr;
            // find may succeed and leave node null; returnNode then turns that into S_OK with a
            // null object. A find that fails has already reported its reason, so its result passes
            // through unchanged.
            HRESULT hr = find(node);
            if (FAILED(hr))
                return hr;
            if (FAILED(returnNode(node, result)))
                return fail(op, kCreateFailed);
            return S_OK;
        },
        fault);
}

HRESULT CNorvaneXml::GetChild(LONG index, INorvaneXml** child)
{
    return nodeObject("GetChild", child, [&](TreeNode*& node) { return childAt("GetChild", index, &node); });
}

HRESULT CNorvaneXml::ExtractChildByIndex(LONG index, INorvaneXml** child)
{
    return nodeObject("ExtractChildByIndex", child, [&](TreeNode*& node) {
        // The child is detached only after the index proved good, so a bad index leaves the tree
        // as it was. Detaching comes before nodeObject makes the object, and returnNode's
        // reference covers the node in between.
        HRESULT hr = childAt("ExtractChildByIndex", index, &node);
        if (SUCCEEDED(hr))
            node->detach();
        return hr;
    });
}

HRESULT CNorvaneXml::ExtractChildByName(BSTR tag, BSTR attrName, BSTR attrValue, INorvaneXml** child)
{
    if (child)
        *child = nullptr;
    // The second argument tells inEagerContext whether a required parameter is missing. Only tag
    // and child are required; attrName and attrValue may be left out.
    return inEagerContext("ExtractChildByName", !tag || !child, [&] {
        LookupName wanted(node_.get(), tag);
        LookupName attribute(node_.get(), attrName);
        LookupText pattern(node_.get(), attrValue);
        // An absent or empty value pattern is replaced with "*", so naming only the attribute
        // still gives the search a pattern.
        if (pattern.isEmpty())
            pattern.setString("*");
        // There are three cases. A name the tree's charset cannot hold finds nothing without
        // searching; no attribute name means a look-up among the children by tag; with an
        // attribute, the same subtree search as SearchForAttribute runs, with no node to start
        // after.
        TreeNode* found = !wanted.held || !attribute.held ? nullptr
                          : attribute.isEmpty()
                              ? node_->firstChildWithTag(wanted.getString())
                              : node_->searchTagAndAttribute(nullptr, wanted.getString(),
                                                             attribute.getString(), pattern.getString());
        if (!found) {
            // As given, not as the tree would hold them.
            StringBuffer givenPattern = textOf(attrValue);
            if (givenPattern.isEmpty())
                givenPattern.setString("*");
            log().logInfo("No child found with this tag");
            logItems({{"tag", TrimmedText(tag).getString()},
                      {"attribute", TrimmedText(attrName).getString()},
                      {"attribute_value_pattern", givenPattern.getString()}});
            // Finding nothing is logged as information and closes the context as a success, so
            // callers have to test *child and not just the HRESULT.
            return leaveContext(false);
        }
        found->detach();
        return returnNodeInContext(found, child);
    });
}

HRESULT CNorvaneXml::NumChildrenHavingTag(BSTR tag, LONG* count)
{
    if (count)
        *count = 0;
    return guarded("NumChildrenHavingTag", [&] {
        if (!tag || !count)
            return fail("NumChildrenHavingTag", "Parameter is NULL");
        // A tag the tree's charset cannot hold counts as 0 and is not an error.
        LookupName wanted(node_.get(), tag);
        *count = wanted.held ? node_->countChildrenWithTag(wanted.getString()) : 0;
        return S_OK;
    });
}

HRESULT CNorvaneXml::GetNthChildWithTag(BSTR tag, LONG n, INorvaneXml** child)
{
    return nodeObject("GetNthChildWithTag", child, [&](TreeNode*& node) {
        if (!tag)
            return fail("GetNthChildWithTag", "Parameter is NULL");
        LookupName wanted(node_.get(), tag);
        // A negative n never reaches the tree; it ends in the same failure as an n beyond the last
        // match.
        node = n >= 0 && wanted.held ? node_->nthChildWithTag(n, wanted.getString()) : nullptr;
        // Too few matches is a failure here, while GetChildWithTag answers S_OK with a null object
        // when nothing matches.
        if (!node)
            return fail("GetNthChildByTag", "Not enough children have that tag.",
                        {{"tag", TrimmedText(tag).getString()}, {"n_value", int(n)}});
        return S_OK;
    });
}

HRESULT CNorvaneXml::GetChildWithTag(BSTR tag, INorvaneXml** child)
{
    return nodeObject("GetChildWithTag", child, [&](TreeNode*& node) {
        if (!tag)
            return fail("GetChildWithTag", "Parameter is NULL");
        LookupName wanted(node_.get(), tag);
        node = wanted.held ? node_->firstChildWithTag(wanted.getString()) : nullptr;
        return S_OK;
    });
}

HRESULT CNorvaneXml::FirstChild(INorvaneXml** child)
{
    return nodeObject("FirstChild", child, [&](TreeNode*& node) {
        node = firstChildOf(node_.get());
        // A childless node is a failure here, whereas LastChild on the same node gives S_OK and a
        // null object. Callers may depend on either, so the two are not interchangeable.
        return node ? S_OK : fail("FirstChild", "This node has no children");
    });
}

// Serves the single-step moves. The inner find always succeeds, so a missing neighbour, such as
// the parent of a root, comes back as S_OK with a null object; `fault` is only passed on to
// guarded.
HRESULT CNorvaneXml::neighbourObject(const char* op, Neighbour neighbour, INorvaneXml** result, const char* fault)
{
    return nodeObject(
        op, result,
        [&](TreeNode*& node) {
            node = neighbour(node_.get());
            return S_OK;
        },
        fault);
}

HRESULT CNorvaneXml::LastChild(INorvaneXml** child)
{
    return neighbourObject("LastChild", lastChildOf, child, kUnexpected);
}

HRESULT CNorvaneXml::NextSibling(INorvaneXml** sibling)
{
    return neighbourObject("NextSibling", nextSiblingOf, sibling, kUnexpected);
}

HRESULT CNorvaneXml::PreviousSibling(INorvaneXml** sibling)
{
    return neighbourObject("PreviousSibling", previousSiblingOf, sibling, kUnexpected);
}

HRESULT CNorvaneXml::GetParent(INorvaneXml** parent)
{
    return neighbourObject("GetParent", parentOf, parent, kUnexpected);
}

HRESULT CNorvaneXml::GetRoot(INorvaneXml** root)
{
    return neighbourObject("GetRoot", rootOf, root, "Unexpected Error.");
}

// ---------------------------------------------------------------- creating children

HRESULT CNorvaneXml::NewChild(BSTR tag, BSTR content, INorvaneXml** child)
{
    if (child)
        *child = nullptr;
    return guarded("NewChild", [&] {
        if (!child)
            return fail("NewChild", "Parameter is NULL");
        // Both texts are checked before any use, so a faulty tag or content is refused before the
        // tree is touched.
        if (auto fault = textFault({tag, content}))
            return refuse("NewChild", *fault);
        TrimmedText name(tag);
        // Outer blanks are already trimmed, so only inner spaces become underscores: " unit price
        // " turns into "unit_price". This has to come before isXmlName, because an XML name cannot
        // contain a space.
        name.replaceChar(' ', '_');
        if (!isXmlName(name))
            return fail("NewChild", kBadTagName, {{"tag", name.getString()}});
        // Tells the two reasons for a null child apart: nonzero is a character of the name that
        // the tree cannot hold, zero means the object could not be made.
        char32_t lacking = 0;
        *child = newChildObject(name.getString(), textOf(content).getString(), &lacking);
        if (!*child)
            return lacking ? refuseName("NewChild", lacking) : fail("NewChild", kCreateFailed);
        return S_OK;
    });
}

HRESULT CNorvaneXml::FindOrAddNewChild(BSTR tag, INorvaneXml** child)
{
    if (child)
        *child = nullptr;
    return inEagerContext("FindOrAddNewChild", !tag || !child, [&] {
        if (auto fault = textFault({tag}, true)) {
            logTextFault(*fault);
            return leaveContext(true);
        }
        TrimmedText name(tag);
        // Two forms of the tag are kept: `held`, in the tree's charset, is for the look-up, and
        // `name`, as given, is for the checks, the log and the creation.
        LookupName held(node_.get(), tag);
        // The look-up runs before the name check, so an existing child is returned even if its tag
        // would be refused for a new one. Spaces are not replaced as in NewChild, so "unit price"
        // is not matched against "unit_price".
        if (TreeNode* existing = held.held ? node_->firstChildWithTag(held.getString()) : nullptr)
            return returnNodeInContext(existing, child);
        if (!isXmlName(name)) {
            logError(kBadTagName);
            logItems({{"tag", name.getString()}});
            return leaveContext(true);
        }
        // A child added here gets no content. When the tag did not fit the tree's charset the
        // look-up was skipped, and it is this creation that reports the character.
        char32_t lacking = 0;
        *child = newChildObject(name.getString(), nullptr, &lacking);
        if (!*child) {
            if (lacking)
                logNameNotHeld(lacking);
            else
                logError(kCreateFailed);
            return leaveContext(true);
        }
        return leaveContext(false);
    });
}

// ---------------------------------------------------------------- searches

namespace {

// The node of an "after" argument; a foreign or absent object searches from the start.
TreeNode* afterNode(INorvaneXml* after)
{
    CNorvaneXml* object = CNorvaneXml::fromInterface(after);
    return object ? object->node() : nullptr;
}

} // namespace

// The four searches share one shape: an eager context, a breadth-first search of the
// current node's subtree (search gets the node to start after, or null), and the node
// found (or none) as a new object.
template <class Search>
HRESULT CNorvaneXml::searchObject(const char* op, INorvaneXml* after, INorvaneXml** found, Search search)
{
    if (found)
        *found = nullptr;
    // A search without a match hands null to returnNodeInContext, giving success and a null
    // *found. To visit all matches, pass the last found object as `after` and stop at null;
    // passing that null on would start again from the beginning.
    return inEagerContext(op, !found, [&] { return returnNodeInContext(search(afterNode(after)), found); });
}

HRESULT CNorvaneXml::SearchForTag(INorvaneXml* after, BSTR tag, INorvaneXml** found)
{
    return searchObject("SearchForTag", after, found, [&](TreeNode* start) {
        LookupName wanted(node_.get(), tag);
        return wanted.held ? node_->searchTag(start, wanted.getString()) : nullptr;
    });
}

HRESULT CNorvaneXml::SearchForContent(INorvaneXml* after, BSTR tag, BSTR contentPattern, INorvaneXml** found)
{
    return searchObject("SearchForContent", after, found, [&](TreeNode* start) {
        LookupName wanted(node_.get(), tag);
        // The LookupText is a temporary that lives until the whole call has finished, so its
        // string stays valid during the search. Don't store the pointer for later use.
        return wanted.held ? node_->searchTagAndContent(start, wanted.getString(),
                                                        LookupText(node_.get(), contentPattern).getString())
                           : nullptr;
    });
}

HRESULT CNorvaneXml::SearchAllForContent(INorvaneXml* after, BSTR contentPattern, INorvaneXml** found)
{
    return searchObject("SearchAllForContent", after, found, [&](TreeNode* start) {
        return node_->searchContent(start, LookupText(node_.get(), contentPattern).getString());
    });
}

HRESULT CNorvaneXml::SearchForAttribute(INorvaneXml* after, BSTR tag, BSTR attr, BSTR valuePattern,
                                        INorvaneXml** found)
{
    return searchObject("SearchForAttribute", after, found, [&](TreeNode* start) {
        LookupName wanted(node_.get(), tag);
        LookupName attribute(node_.get(), attr);
        // Both names have to fit the tree's charset; if either does not, no node can carry it and
        // the search is skipped.
        return wanted.held && attribute.held
                   ? node_->searchTagAndAttribute(start, wanted.getString(), attribute.getString(),
                                                  LookupText(node_.get(), valuePattern).getString())
                   : nullptr;
    });
}

// ---------------------------------------------------------------- moving subtrees

// The operations that take a second node object of this component: a null or
// foreign one is refused, step gets its node.
template <class Step>
HRESULT CNorvaneXml::withOtherNode(const char* op, INorvaneXml* other, Step step)
{
    return guarded(op, [&] {
        if (!other)
            return fail(op, "Parameter is NULL");
        CNorvaneXml* object = fromInterface(other);
        if (!object)
            return fail(op, "Unexpected error.");
        // The step gets a plain pointer that is kept alive by the caller's object for the length
        // of the call.
        return step(object->node());
    });
}

HRESULT CNorvaneXml::SwapNode(INorvaneXml* node)
{
    return withOtherNode("SwapNode", node, [&](TreeNode* theirs) {
        char32_t lacking = 0;
        // A false result has one meaning here, a name the receiving tree cannot hold, so it needs
        // no second message as in SwapTree.
        if (!node_->swapNodeData(theirs, &lacking))
            return refuseName("SwapNode", lacking);
        return S_OK;
    });
}

HRESULT CNorvaneXml::SwapTree(INorvaneXml* tree)
{
    return withOtherNode("SwapTree", tree, [&](TreeNode* theirs) {
        // Exchanging children with an ancestor would hang a node below itself.
        char32_t lacking = 0;
        // With `lacking` set, a charset refused a name; with it still 0, one node lies above the
        // other.
        if (!node_->swapWith(theirs, &lacking))
            return lacking ? refuseName("SwapTree", lacking)
                           : fail("SwapTree", "Cannot swap a node with its own ancestor or descendant");
        return S_OK;
    });
}

HRESULT CNorvaneXml::AddChildTree(INorvaneXml* tree)
{
    return withOtherNode("AddChildTree", tree, [&](TreeNode* theirs) {
        // A node cannot become a child of itself or of one of its descendants.
        char32_t lacking = 0;
        if (!node_->appendChild(theirs, &lacking))
            return lacking ? refuseName("AddChildTree", lacking) : fail("AddChildTree", "Cannot add a node below itself");
        return S_OK;
    });
}

HRESULT CNorvaneXml::RemoveFromTree()
{
    // Only the link to the parent goes: this object still refers to the node and so to the subtree
    // below it.
    node_->detach();
    return S_OK;
}

HRESULT CNorvaneXml::Clear()
{
    return guarded("Clear", [&] {
        startNewTree();
        return S_OK;
    });
}

// ---------------------------------------------------------------- the 2-family

HRESULT CNorvaneXml::GetChild2(LONG index, INorvaneXml* child)
{
    return guarded("GetChild2", [&] {
        if (!child)
            return fail("GetChild2", "Parameter is NULL");
        CNorvaneXml* object = fromInterface(child);
        if (!object)
            return fail("GetChild2", "Failed to get COM object from interface");
        TreeNode* node = nullptr;
        HRESULT hr = childAt("GetChild2", index, &node);
        if (FAILED(hr))
            return hr;
        // Reached only after the target and the index have both been checked, so a failed call
        // leaves the target on its old node.
        object->setNode(node);
        return S_OK;
    });
}

HRESULT CNorvaneXml::GetChildWithTag2(BSTR tag, INorvaneXml* child)
{
    return guarded("GetChildWithTag2", [&] {
        if (!tag || !child)
            return fail("GetChildWithTag2", "Parameter is NULL");
        LookupName wanted(node_.get(), tag);
        // There is no found flag in this operation: without a match it answers S_OK and the target
        // keeps its node.
        return pointAt(child, wanted.held ? node_->firstChildWithTag(wanted.getString()) : nullptr, nullptr);
    });
}

// Shared by the 2-family moves that report `found`. Both pointers are required here, although
// pointAt itself accepts a null `found`.
HRESULT CNorvaneXml::pointAtNeighbour(const char* op, Neighbour neighbour, INorvaneXml* target, LONG* found)
{
    if (found)
        *found = 0;
    return guarded(op, [&] {
        if (!target || !found)
            return fail(op, "Parameter is NULL");
        // The neighbour is worked out before pointAt changes the target, so the step is taken from
        // the current node even when target is this same object, as when one object walks along
        // its siblings.
        return pointAt(target, neighbour(node_.get()), found);
    });
}

HRESULT CNorvaneXml::GetParent2(INorvaneXml* parent, LONG* found)
{
    return pointAtNeighbour("GetParent2", parentOf, parent, found);
}

HRESULT CNorvaneXml::FirstChild2(INorvaneXml* child, LONG* found)
{
    return pointAtNeighbour("FirstChild2", firstChildOf, child, found);
}

HRESULT CNorvaneXml::LastChild2(INorvaneXml* child, LONG* found)
{
    return pointAtNeighbour("LastChild2", lastChildOf, child, found);
}

HRESULT CNorvaneXml::NextSibling2(INorvaneXml* sibling, LONG* found)
{
    return pointAtNeighbour("NextSibling2", nextSiblingOf, sibling, found);
}

HRESULT CNorvaneXml::PreviousSibling2(INorvaneXml* sibling, LONG* found)
{
    return pointAtNeighbour("PreviousSibling2", previousSiblingOf, sibling, found);
}

HRESULT CNorvaneXml::GetRoot2(INorvaneXml* root)
{
    return guarded(
        "GetRoot2",
        [&] {
            if (!root)
                return fail("GetRoot2", "Parameter is NULL");
            return pointAt(root, rootOf(node_.get()), nullptr);
        },
        "Unexpected Error.");
}
