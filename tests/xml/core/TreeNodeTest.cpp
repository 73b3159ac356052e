/*
 * Builds small trees of TreeNodes and checks their links, attributes and reference counts as nodes
 * are added, moved, detached and swapped. A parent owns its children. Each NodeRef adds to the
 * count of its node, the root keeps the sum for the whole tree, and the tree is deleted when that
 * sum falls to zero. A move must therefore carry the moved nodes' references over to the new root.
 * expectConsistent checks all of this after a change, and a tree without any NodeRef lives on the
 * stack or is deleted by hand.
 */
#include "core/AttributeSet.h"
#include "core/NodeRef.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The marker tells a missing attribute from one whose value is empty.
std::string attr(const TreeNode& n, const char* name)
{
    StringBuffer out;
    return n.getAttrValue(name, out) ? out.getString() : "<none>";
}

std::vector<std::string> attrNames(const TreeNode& n)
{
    std::vector<std::string> names;
    StringBuffer out;
    for (int i = 0; i < n.numAttributes(); ++i) {
        n.getAttributeName(i, out);
        names.push_back(out.getString());
    }
    return names;
}

// Checks the invariants of a tree: links agree with the child lists, every node
// points at the root, and the root's count is the sum of the nodes' counts.
void expectConsistent(TreeNode* root)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(root->getParent(), nullptr);
    int refs = 0;
    // The walk keeps its own stack, so its depth is not bound by the call stack.
    std::vector<TreeNode*> work{root};
    while (!work.empty()) {
        TreeNode* n = work.back();
        work.pop_back();
        EXPECT_EQ(n->getRoot(), root);
        refs += n->ownRefCount();
        for (int i = 0; i < n->numChildren(); ++i) {
            TreeNode* c = n->getChild(i);
            EXPECT_EQ(c->getParent(), n);
            EXPECT_EQ(c->getPreviousSibling(), i ? n->getChild(i - 1) : nullptr);
            // For the last child, getChild(i + 1) is out of range and gives null, which is just
            // what the sibling link must be.
            EXPECT_EQ(c->getNextSibling(), n->getChild(i + 1));
            work.push_back(c);
        }
    }
    EXPECT_EQ(root->treeRefCount(), refs);
}

// The new node belongs to the parent's tree, so the returned pointer is good only while that tree
// lives.
TreeNode* appendNew(TreeNode* parent, const char* tag)
{
    auto* child = new TreeNode(tag, nullptr);
    parent->appendChild(child);
    return child;
}

} // namespace

TEST(TreeNode, DuplicateAttributeNames)
{
    TreeNode n("e", nullptr);
    n.addAttribute("a", "1");
    n.addAttribute("b", "x");
    n.addAttribute("a", "2");
    EXPECT_EQ(n.numAttributes(), 3);
    // Duplicates are allowed when adding, and reading finds the first one.
    EXPECT_EQ(attr(n, "a"), "1");
    // Updating removes every attribute of that name and adds one at the end, so b now comes first.
    n.updateAttribute("a", "3");
    EXPECT_EQ(attrNames(n), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(attr(n, "a"), "3");
    n.addAttribute("a", "4");
    // Both attributes named a, with values 3 and 4, are removed.
    n.removeAttribute("a");
    EXPECT_EQ(attrNames(n), (std::vector<std::string>{"b"}));
    EXPECT_EQ(attr(n, "b"), "x");
    n.addAttribute("", "ignored");
    n.addAttribute(nullptr, "ignored");
    n.addAttribute("empty", nullptr);
    // An empty or null name adds nothing, while a null value is stored as empty. That leaves b and
    // empty.
    EXPECT_EQ(n.numAttributes(), 2);
    EXPECT_EQ(attr(n, "empty"), "");
    StringBuffer out("stale");
    EXPECT_FALSE(n.getAttributeValue(5, out));
    n.getAttributeName(-1, out);
    // After the two reads outside the range the buffer is empty, so old text cannot be taken for a
    // result.
    EXPECT_EQ(out.getSize(), 0);
    EXPECT_FALSE(n.getAttrValue("", out));
    n.removeAllAttributes();
    EXPECT_EQ(n.numAttributes(), 0);
}

TEST(TreeNode, AttributeValueComparisons)
{
    TreeNode n("e", nullptr);
    n.addAttribute("k", "abc");
    n.addAttribute("e", "");
    EXPECT_TRUE(n.hasAttrWithValue("k", "abc"));
    EXPECT_FALSE(n.hasAttrWithValue("k", "ab"));
    EXPECT_FALSE(n.hasAttrWithValue("k", "abcd"));
    EXPECT_TRUE(n.hasAttrWithValue("e", ""));
    // A null value to compare with stands for the empty one. A missing attribute still does not
    // match it.
    EXPECT_TRUE(n.hasAttrWithValue("e", nullptr));
    EXPECT_FALSE(n.hasAttrWithValue("e", "x"));
    EXPECT_FALSE(n.hasAttrWithValue("missing", ""));
    EXPECT_TRUE(n.hasAttrMatching("k", "a*"));
    EXPECT_TRUE(n.hasAttrMatching("k", "*c"));
    EXPECT_FALSE(n.hasAttrMatching("k", "A*"));
    // The pattern has to cover the whole value, and letter case counts.
    EXPECT_FALSE(n.hasAttrMatching("k", "ab"));
    EXPECT_TRUE(n.hasAttrMatching("e", "*"));
    EXPECT_TRUE(n.hasAttrMatching("e", nullptr));
    EXPECT_FALSE(n.hasAttrMatching("e", "?"));
    std::string longValue(800, 'v');
    n.addAttribute("long", longValue.c_str());
    EXPECT_TRUE(n.hasAttrMatching("long", "v*v"));
}

TEST(TreeNode, TagAndContent)
{
    TreeNode n(nullptr, "");
    // A node made without a tag has no wide tag and empty content counts as none, but getTag still
    // gives an empty string and not null.
    EXPECT_EQ(n.tagAsWide(), nullptr);
    EXPECT_FALSE(n.hasContent());
    n.setContent("a");
    n.appendContent("b");
    n.appendContent(nullptr);
    EXPECT_STREQ(n.getContent(), "ab");
    n.setContent(nullptr);
    EXPECT_FALSE(n.hasContent());
    n.setContentBytes("xyz", 2);
    EXPECT_STREQ(n.getContent(), "xy");
    n.setTag(nullptr);
    EXPECT_STREQ(n.getTag(), "");
}

TEST(TreeNode, IdsAreConsecutive)
{
    TreeNode a("a", nullptr);
    TreeNode b("b", nullptr);
    // The ids come from a counter shared by all nodes, so this holds only because no other node is
    // made in between. A root's tree id is its own id.
    EXPECT_EQ(b.getId(), a.getId() + 1);
    EXPECT_GE(a.getId(), 100);
    EXPECT_EQ(a.treeId(), a.getId());
}

TEST(TreeNode, DeclarationAttributeOrder)
{
    TreeNode root("r", nullptr);
    TreeNode* child = new TreeNode("c", nullptr);
    root.appendChild(child);
    StringBuffer out;
    EXPECT_FALSE(child->getEncoding(out));
    // Setting a declaration value through a child creates the declaration at the root, with
    // version put in first.
    child->setStandalone("yes");
    child->setEncoding("utf-8");
    ASSERT_NE(root.getDeclaration(), nullptr);
    EXPECT_EQ(attrNames(*root.getDeclaration()), (std::vector<std::string>{"version", "standalone", "encoding"}));
    root.setStandalone("no");
    // Setting a value again removes the old attribute and adds the new one at the end, so
    // standalone moves behind encoding.
    EXPECT_EQ(attrNames(*root.getDeclaration()), (std::vector<std::string>{"version", "encoding", "standalone"}));
    EXPECT_TRUE(child->getStandalone(out));
    EXPECT_STREQ(out.getString(), "no");
    EXPECT_STREQ(root.getDeclaration()->getTag(), "xml");
}

TEST(TreeNode, ChildrenByTag)
{
    TreeNode root("r", nullptr);
    for (const char* tag : {"a", "b", "a", "", "a"}) root.appendChild(new TreeNode(tag, nullptr));
    EXPECT_EQ(root.countChildrenWithTag("a"), 3);
    // The index counts from 0 among matching children only: number 2 is the third a, which is
    // child 4.
    EXPECT_EQ(root.nthChildWithTag(2, "a"), root.getChild(4));
    EXPECT_EQ(root.nthChildWithTag(3, "a"), nullptr);
    EXPECT_EQ(root.firstChildWithTag("b"), root.getChild(1));
    // An empty tag is a name like any other and finds the node without a tag, not the first child.
    EXPECT_EQ(root.firstChildWithTag(""), root.getChild(3));
    EXPECT_EQ(root.lastChild(), root.getChild(4));
    EXPECT_EQ(root.getChild(5), nullptr);
    expectConsistent(&root);
}

TEST(TreeNode, AppendMergesReferences)
{
    auto* root = new TreeNode("r", nullptr);
    NodeRef rootRef(root);
    auto* sub = new TreeNode("s", nullptr);
    auto* leaf = new TreeNode("l", nullptr);
    sub->appendChild(leaf);
    NodeRef leafRef1(leaf);
    NodeRef leafRef2(leaf);
    // Both references are on the leaf, but the count is kept at the top of its tree.
    EXPECT_EQ(sub->treeRefCount(), 2);
    root->appendChild(sub);
    // The root's own reference plus the two brought in by the leaf make 3.
    EXPECT_EQ(root->treeRefCount(), 3);
    EXPECT_EQ(leaf->getRoot(), root);
    expectConsistent(root);
    // Appending the tree's own root under a node of it would make a cycle.
    EXPECT_FALSE(leaf->appendChild(root));
    expectConsistent(root);
    rootRef.reset();
    leafRef1.reset();
    // One reference to the leaf is enough to keep the whole tree alive, which is why root may
    // still be used after rootRef is gone.
    EXPECT_EQ(root->treeRefCount(), 1);
    expectConsistent(root);
    // The last reference deletes the tree (AddressSanitizer checks).
}

// A node appended below itself or one of its own descendants would make a cycle: it
// is refused before anything moves, so both that node's tree and a held part of it
// stay as they were.
TEST(TreeNode, AppendRefusesACycleAndMovesNothing)
{
    auto* root = new TreeNode("r", nullptr);
    NodeRef held(root);
    TreeNode* a = appendNew(root, "a");
    TreeNode* b = appendNew(a, "b");
    TreeNode* c = appendNew(b, "c");
    appendNew(root, "z");
    NodeRef heldLeaf(c);
    StringBuffer before;
    TreeNode::serialize(root, before);
    // Each pair is the parent and the node to put under it: near and far ancestors, a node under
    // itself, and the root.
    const std::pair<TreeNode*, TreeNode*> cycles[] = {{c, a}, {b, a}, {c, b}, {a, a}, {c, c}, {c, root}};
    for (auto [parent, child] : cycles) {
        SCOPED_TRACE(std::string(parent->getTag()) + " <- " + child->getTag());
        EXPECT_FALSE(parent->appendChild(child));
        StringBuffer after;
        TreeNode::serialize(root, after);
        EXPECT_STREQ(after.getString(), before.getString());
        expectConsistent(root);
        // The two references are held and heldLeaf. A refused append must not count either of them
        // twice or lose one.
        EXPECT_EQ(root->treeRefCount(), 2);
    }
    // A descendant still moves up.
    EXPECT_TRUE(a->appendChild(c));
    EXPECT_EQ(c->getParent(), a);
    expectConsistent(root);
}

TEST(TreeNode, DetachingTheOnlyReferencedNodeDestroysTheOldTree)
{
    auto* root = new TreeNode("r", nullptr);
    auto* a = new TreeNode("a", nullptr);
    auto* b = new TreeNode("b", nullptr);
    auto* c = new TreeNode("c", nullptr);
    root->appendChild(a);
    root->appendChild(b);
    root->appendChild(c);
    b->appendChild(new TreeNode("b1", nullptr));
    NodeRef held(b);
    b->detach(); // the old tree had only b's reference: it is gone (AddressSanitizer checks)
    // From here on root, a and c point to freed memory, so only b and its child may be touched.
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(b->treeRefCount(), 1);
    EXPECT_EQ(b->numChildren(), 1);
    expectConsistent(b);
}

TEST(TreeNode, DetachKeepsAReferencedOldTree)
{
    auto* root = new TreeNode("r", nullptr);
    NodeRef rootRef(root);
    auto* a = new TreeNode("a", nullptr);
    auto* b = new TreeNode("b", nullptr);
    auto* c = new TreeNode("c", nullptr);
    root->appendChild(a);
    root->appendChild(b);
    root->appendChild(c);
    NodeRef bRef(b);
    EXPECT_EQ(root->treeRefCount(), 2);
    b->detach();
    // b takes its own reference along, so each of the two trees is left with 1.
    EXPECT_EQ(root->treeRefCount(), 1);
    EXPECT_EQ(a->getNextSibling(), c);
    EXPECT_EQ(c->getPreviousSibling(), a);
    EXPECT_EQ(root->numChildren(), 2);
    expectConsistent(root);
    expectConsistent(b);
    b->detach(); // a root: nothing
    expectConsistent(b);
}

TEST(TreeNode, SwapNodeDataKeepsCdataAndChildren)
{
    TreeNode x("x", "text");
    x.cdata = true;
    x.addAttribute("k", "v");
    x.appendChild(new TreeNode("xc", nullptr));
    TreeNode y("y", nullptr);
    int xId = x.getId();
    // Tag, content and attributes change places. The cdata flag, the id and the children stay with
    // their node object.
    x.swapNodeData(&y);
    EXPECT_STREQ(x.getTag(), "y");
    EXPECT_FALSE(x.hasContent());
    EXPECT_STREQ(y.getContent(), "text");
    EXPECT_EQ(y.numAttributes(), 1);
    EXPECT_EQ(x.numAttributes(), 0);
    EXPECT_TRUE(x.cdata);
    EXPECT_FALSE(y.cdata);
    EXPECT_EQ(x.getId(), xId);
    EXPECT_EQ(x.numChildren(), 1);
}

TEST(TreeNode, SwapWithMovesChildListsAndReferences)
{
    auto* t1 = new TreeNode("t1", nullptr);
    auto* n1 = new TreeNode("n1", nullptr);
    t1->appendChild(n1);
    auto* k1 = new TreeNode("k1", nullptr);
    n1->appendChild(k1);
    NodeRef k1Ref(k1);
    NodeRef n1Ref(n1);

    auto* t2 = new TreeNode("t2", nullptr);
    auto* n2 = new TreeNode("n2", nullptr);
    t2->appendChild(n2);
    auto* k2a = new TreeNode("k2a", nullptr);
    auto* k2b = new TreeNode("k2b", nullptr);
    n2->appendChild(k2a);
    n2->appendChild(k2b);
    k2b->appendChild(new TreeNode("deep", nullptr));
    NodeRef n2Ref(n2);

    // The nodes keep their places and their own references, and trade tags and whole child lists.
    EXPECT_TRUE(n1->swapWith(n2));
    EXPECT_STREQ(n1->getTag(), "n2");
    EXPECT_EQ(n1->numChildren(), 2);
    EXPECT_EQ(n1->getChild(1), k2b);
    // The root pointer has to be renewed through the entire moved subtree, not just for the direct
    // children.
    EXPECT_EQ(k2b->getChild(0)->getRoot(), t1);
    EXPECT_EQ(n2->getChild(0), k1);
    EXPECT_EQ(t1->treeRefCount(), 1); // n1's own
    // Each tree had its node's own reference and the first also had the one on k1. That one moved
    // with k1, so the first goes from 2 to 1 and the second from 1 to 2.
    EXPECT_EQ(t2->treeRefCount(), 2); // n2's and k1's
    expectConsistent(t1);
    expectConsistent(t2);
    EXPECT_EQ(k2a->getNextSibling(), k2b);

    // A node and one of its own descendants are not swapped.
    EXPECT_FALSE(n1->swapWith(k2b));
    EXPECT_EQ(n1->getChild(1), k2b);
    // The references delete both trees as they go (AddressSanitizer checks).
}

TEST(TreeNode, DeepTreesNeedNoRecursion)
{
    auto* root = new TreeNode("d", nullptr);
    TreeNode* n = root;
    // At this depth, recursion with one call per level could exhaust the call stack in serialize
    // or in the destructor.
    for (int i = 0; i < 200000; ++i) {
        auto* c = new TreeNode("d", nullptr);
        n->appendChild(c);
        n = c;
    }
    StringBuffer out;
    TreeNode::serialize(root, out);
    // The root and 200000 descendants at 8 bytes each give 1600008.
    EXPECT_EQ(out.getSize(), 200001 * (3 + 5));
    // No NodeRef was ever made for this tree, so nothing else would delete it.
    delete root;
}
