// Navigation, node objects on shared trees, and moving subtrees.
#include "ComClient.h"

#include <gtest/gtest.h>

namespace {

// Walks, searches and rearranges parsed trees through node objects, each of which points at one
// node of a tree it shares with others. A lookup hands out a new object, while its variant ending
// in 2 points an object passed in at the node instead. An object keeps its whole tree alive and
// follows its node into another tree, which the tests see by comparing tree ids. Indices count
// from 0. Most tests start from kDoc: Dataset A with two Layers, a Note, and Dataset B with one
// Layer.
const char kDoc[] =
    "<Document>"
    "<Dataset Label=\"A\"><Layer top=\"0\">clay</Layer><Layer top=\"5\">sand</Layer></Dataset>"
    "<Note>n</Note>"
    "<Dataset Label=\"B\"><Layer top=\"1\">gravel</Layer></Dataset>"
    "</Document>";

std::string labelOf(INorvaneXml* node) { return attr(node, "Label"); }

// An INorvaneXml written elsewhere: a bare vtable whose every operation fails.
struct ForeignNode {
    // Refuses whatever interface is asked for and nulls the out pointer, as COM requires of a
    // failed QueryInterface.
    static HRESULT query(ForeignNode*, REFIID, void** ppv)
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Serves as both AddRef and Release. The count never reaches 0, which fits an object that
    // lives on the test's stack and must not be deleted.
    static ULONG one(ForeignNode*) { return 1; }
    static HRESULT notImplemented(ForeignNode*) { return E_NOTIMPL; }

    ForeignNode()
    {
        // Slots 0 to 2 are QueryInterface, AddRef and Release, the order in which every COM vtable
        // begins.
        table[0] = reinterpret_cast<void*>(&query);
        table[1] = reinterpret_cast<void*>(&one);
        table[2] = reinterpret_cast<void*>(&one);
        // The bound has to match the size of table: slots 3 to 88 all get the failing function, so
        // no call lands on an unset pointer.
        for (int i = 3; i < 89; ++i)
            table[i] = reinterpret_cast<void*>(&notImplemented);
    }
    // The cast holds only while vtable is the first member, because a COM caller takes the first
    // pointer in the object for its method table.
    INorvaneXml* get() { return reinterpret_cast<INorvaneXml*>(this); }

    // Points into this very object, so a copy would still use the table of the object it was
    // copied from.
    void** vtable = table;
    void* table[89];
};

} // namespace

TEST(Lookups, ChildrenSiblingsParentAndRoot)
{
    Node doc = loadNode(kDoc);
    LONG n = 0;
    doc->get_NumChildren(&n);
    EXPECT_EQ(n, 3);
    Node first;
    ASSERT_EQ(doc->FirstChild(first.out()), S_OK);
    EXPECT_EQ(labelOf(first.get()), "A");
    Node next;
    ASSERT_EQ(first->NextSibling(next.out()), S_OK);
    EXPECT_EQ(tagOf(next.get()), "Note");
    Node back;
    ASSERT_EQ(next->PreviousSibling(back.out()), S_OK);
    EXPECT_EQ(labelOf(back.get()), "A");
    Node none;
    // Running off the end of the siblings is no failure: the call returns S_OK and an empty
    // object.
    EXPECT_EQ(back->PreviousSibling(none.out()), S_OK);
    EXPECT_FALSE(none);
    Node last;
    ASSERT_EQ(doc->LastChild(last.out()), S_OK);
    EXPECT_EQ(labelOf(last.get()), "B");
    EXPECT_EQ(last->NextSibling(none.out()), S_OK);
    EXPECT_FALSE(none);

    Node layer = child(last.get(), 0);
    Node parent;
    ASSERT_EQ(layer->GetParent(parent.out()), S_OK);
    EXPECT_EQ(labelOf(parent.get()), "B");
    Node root;
    ASSERT_EQ(layer->GetRoot(root.out()), S_OK);
    EXPECT_EQ(tagOf(root.get()), "Document");
    ASSERT_EQ(root->GetRoot(none.out()), S_OK);
    EXPECT_EQ(tagOf(none.get()), "Document") << "a root is its own root";
    // parent still pointed at Dataset B, so the empty result below cannot be a leftover.
    ASSERT_EQ(root->GetParent(parent.out()), S_OK);
    EXPECT_FALSE(parent);
}

// The two ends behave differently on a childless node: LastChild succeeds with an empty object,
// FirstChild fails with an error.
TEST(Lookups, ChildlessNode)
{
    Node node = newNode();
    Node c;
    EXPECT_EQ(node->LastChild(c.out()), S_OK);
    EXPECT_FALSE(c);
    // Has to be read before the failing calls below, which would add to the log.
    EXPECT_EQ(logText(node.get()), "");
    EXPECT_EQ(node->FirstChild(c.out()), E_FAIL);
    EXPECT_EQ(takeError().description, "(FirstChild)\nThis node has no children");
    EXPECT_EQ(node->GetChild(-1, c.out()), E_FAIL);
    EXPECT_EQ(takeError().description, "(GetChild)\nNo child at this index\nindex: -1");
}

TEST(Lookups, ByTag)
{
    Node doc = loadNode(kDoc);
    Node found;
    ASSERT_EQ(doc->GetChildWithTag(Bstr(u"  Dataset \t"), found.out()), S_OK);
    EXPECT_EQ(labelOf(found.get()), "A");
    // A tag that is not found gives S_OK and an empty object, although found held Dataset A
    // before.
    ASSERT_EQ(doc->GetChildWithTag(Bstr(u"dataset"), found.out()), S_OK);
    EXPECT_FALSE(found) << "tags compare with case";
    // n counts from 0 among the matching children only: 1 is the second Dataset, although it is
    // the third child.
    ASSERT_EQ(doc->GetNthChildWithTag(Bstr(u"Dataset"), 1, found.out()), S_OK);
    EXPECT_EQ(labelOf(found.get()), "B");
    LONG n = 0;
    ASSERT_EQ(doc->NumChildrenHavingTag(Bstr(u" Dataset "), &n), S_OK);
    EXPECT_EQ(n, 2);

    // With two matches, 2 is the first index out of range. Unlike GetChildWithTag this is a
    // failure, and the message shows the trimmed tag.
    EXPECT_EQ(doc->GetNthChildWithTag(Bstr(u" Dataset "), 2, found.out()), E_FAIL);
    EXPECT_FALSE(found);
    EXPECT_EQ(takeError().description, "(GetNthChildByTag)\nNot enough children have that tag.\ntag: Dataset\nn_value: 2");
}

TEST(NewChildren, TagsAreTrimmedAndSpacesReplaced)
{
    Node node = newNode();
    Node c;
    // The tag is trimmed first and its inner spaces are replaced after that, so no "_" appears at
    // the ends. The content keeps its blanks.
    ASSERT_EQ(node->NewChild(Bstr(u"  a b c  "), Bstr(u" body "), c.out()), S_OK);
    EXPECT_EQ(tagOf(c.get()), "a_b_c");
    EXPECT_EQ(contentOf(c.get()), " body ");
    Node found;
    ASSERT_EQ(node->FindOrAddNewChild(Bstr(u" x "), found.out()), S_OK);
    EXPECT_EQ(tagOf(found.get()), "x");
    Node again;
    ASSERT_EQ(node->FindOrAddNewChild(Bstr(u"x"), again.out()), S_OK);
    LONG n = 0;
    node->get_NumChildren(&n);
    // The children are "a_b_c" and a single "x": the second FindOrAddNewChild found the child that
    // the first had made.
    EXPECT_EQ(n, 2);
    // Written through one object and read through the other, which shows that both point at the
    // same node.
    again->put_Content(Bstr(u"same"));
    EXPECT_EQ(contentOf(found.get()), "same");
    EXPECT_EQ(xmlOf(node.get()), "<unnamed><a_b_c> body </a_b_c>\n<x>same</x>\n</unnamed>\n");
    // FindOrAddNewChild keeps an inner space, so it cannot make such a child: it
    // would read back as an element "x" with an attribute "y".
    EXPECT_EQ(node->FindOrAddNewChild(Bstr(u" x y "), found.out()), E_FAIL);
    EXPECT_NE(takeError().description.find("Invalid tag name"), std::string::npos);
}

TEST(Sharing, ChildOutlivesTheObjectThatLoaded)
{
    Node doc = loadNode(kDoc);
    Node layer = child(child(doc.get(), 2).get(), 0);
    long id = treeId(doc.get());
    // From here layer alone holds the tree. All of it must survive, not just the branch above
    // layer, so the root below still has its 3 children.
    doc.reset();
    EXPECT_EQ(contentOf(layer.get()), "gravel");
    EXPECT_EQ(treeId(layer.get()), id);
    Node root;
    ASSERT_EQ(layer->GetRoot(root.out()), S_OK);
    EXPECT_EQ(tagOf(root.get()), "Document");
    LONG n = 0;
    root->get_NumChildren(&n);
    EXPECT_EQ(n, 3);
}

// The object is source and target at once and holds the last reference. The parent must therefore
// be secured before the old node is let go, or the tree would be freed in between. The steps go
// from Layer to Dataset A to Document, where the walk stays.
TEST(Sharing, GetParent2OnItselfKeepsItsNewNode)
{
    Node doc = loadNode(kDoc);
    Node layer = child(child(doc.get(), 0).get(), 1);
    doc.reset(); // layer is now the only reference into the tree
    LONG found = 0;
    ASSERT_EQ(layer->GetParent2(layer.get(), &found), S_OK);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(labelOf(layer.get()), "A");
    ASSERT_EQ(layer->GetParent2(layer.get(), &found), S_OK);
    EXPECT_EQ(tagOf(layer.get()), "Document");
    // The root has no parent: S_OK, found set to 0, and the object stays on the root.
    ASSERT_EQ(layer->GetParent2(layer.get(), &found), S_OK);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(tagOf(layer.get()), "Document");
}

TEST(TwoFamily, PointsTheArgumentAndReportsFound)
{
    Node doc = loadNode(kDoc);
    Node cursor = newNode();
    LONG found = 0;
    ASSERT_EQ(doc->FirstChild2(cursor.get(), &found), S_OK);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(labelOf(cursor.get()), "A");
    // cursor began in a tree of its own and has now joined that of doc.
    EXPECT_EQ(treeId(cursor.get()), treeId(doc.get()));
    // cursor is both start and target, so the method has to find the sibling before it points
    // cursor anywhere else.
    ASSERT_EQ(cursor->NextSibling2(cursor.get(), &found), S_OK);
    EXPECT_EQ(tagOf(cursor.get()), "Note");
    ASSERT_EQ(doc->LastChild2(cursor.get(), &found), S_OK);
    EXPECT_EQ(labelOf(cursor.get()), "B");
    ASSERT_EQ(cursor->NextSibling2(cursor.get(), &found), S_OK);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(labelOf(cursor.get()), "B") << "not found leaves the argument where it was";
    ASSERT_EQ(cursor->PreviousSibling2(cursor.get(), &found), S_OK);
    EXPECT_EQ(tagOf(cursor.get()), "Note");
    ASSERT_EQ(doc->GetChild2(2, cursor.get()), S_OK);
    EXPECT_EQ(labelOf(cursor.get()), "B");
    ASSERT_EQ(cursor->GetChildWithTag2(Bstr(u" Layer "), cursor.get()), S_OK);
    EXPECT_EQ(contentOf(cursor.get()), "gravel");
    ASSERT_EQ(cursor->GetRoot2(cursor.get()), S_OK);
    EXPECT_EQ(tagOf(cursor.get()), "Document");

    EXPECT_EQ(doc->GetChild2(3, cursor.get()), E_FAIL);
    EXPECT_EQ(takeError().description, "(GetChild2)\nNo child at this index\nindex: 3");
    EXPECT_EQ(doc->FirstChild2(nullptr, &found), E_FAIL);
}

TEST(TwoFamily, ObjectsOfAnotherImplementationAreRefused)
{
    Node doc = loadNode(kDoc);
    ForeignNode foreign;
    EXPECT_EQ(doc->GetChild2(0, foreign.get()), E_FAIL);
    EXPECT_EQ(takeError().description, "(GetChild2)\nFailed to get COM object from interface");
    // Starts at 5 so that the 0 below proves the failing call wrote to it.
    LONG found = 5;
    EXPECT_EQ(doc->FirstChild2(foreign.get(), &found), E_FAIL);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(takeError().description, "(FirstChild2)\nUnexpected error.");
    EXPECT_EQ(doc->SwapTree(foreign.get()), E_FAIL);
    EXPECT_EQ(doc->AddChildTree(foreign.get()), E_FAIL);
    // A search takes a foreign "after" as absent and starts from the beginning.
    Node first;
    ASSERT_EQ(doc->SearchForTag(foreign.get(), Bstr(u"Dataset"), first.out()), S_OK);
    EXPECT_EQ(labelOf(first.get()), "A");
}

TEST(Extraction, ByIndexMakesATreeOfItsOwn)
{
    Node doc = loadNode(kDoc);
    Node extracted;
    // The later children close the gap: after Note leaves, Dataset B moves from index 2 to 1, and
    // index 2 fails below.
    ASSERT_EQ(doc->ExtractChildByIndex(1, extracted.out()), S_OK);
    EXPECT_EQ(tagOf(extracted.get()), "Note");
    EXPECT_NE(treeId(extracted.get()), treeId(doc.get()));
    LONG n = 0;
    doc->get_NumChildren(&n);
    EXPECT_EQ(n, 2);
    Node parent;
    extracted->GetParent(parent.out());
    EXPECT_FALSE(parent);
    EXPECT_EQ(doc->ExtractChildByIndex(2, extracted.out()), E_FAIL);
    EXPECT_EQ(takeError().description, "(ExtractChildByIndex)\nNo child at this index\nindex: 2");
}

TEST(Extraction, ByNameDirectChildOrAttributeSearch)
{
    Node doc = loadNode(kDoc);
    Node got;
    // Without an attribute name only the direct children are looked at, by tag.
    ASSERT_EQ(doc->ExtractChildByName(Bstr(u" Note "), Bstr(u""), nullptr, got.out()), S_OK);
    EXPECT_EQ(contentOf(got.get()), "n");
    LONG n = 0;
    doc->get_NumChildren(&n);
    EXPECT_EQ(n, 2);

    // A miss returns S_OK and an empty object but leaves an entry in the log, where the missing
    // pattern is shown as "*".
    ASSERT_EQ(doc->ExtractChildByName(Bstr(u"Note"), nullptr, nullptr, got.out()), S_OK);
    EXPECT_FALSE(got);
    EXPECT_EQ(logText(doc.get()), "No child found with this tag\r\ntag: Note\r\nattribute: \r\nattribute_value_pattern: *\r\n");

    // With an attribute the whole subtree is searched, breadth first.
    ASSERT_EQ(doc->ExtractChildByName(Bstr(u"Layer"), Bstr(u" top "), Bstr(u"5"), got.out()), S_OK);
    EXPECT_EQ(contentOf(got.get()), "sand");
    Node a = child(doc.get(), 0);
    a->get_NumChildren(&n);
    // Only the "clay" layer is left under Dataset A.
    EXPECT_EQ(n, 1);

    // The current node itself is a candidate.
    ASSERT_EQ(a->ExtractChildByName(Bstr(u"Dataset"), Bstr(u"Label"), Bstr(u""), got.out()), S_OK);
    EXPECT_EQ(labelOf(got.get()), "A");
    doc->get_NumChildren(&n);
    // Note and Dataset A are both gone, so Dataset B is the last child. The object a went along
    // with its node into the new tree.
    EXPECT_EQ(n, 1);
    EXPECT_NE(treeId(a.get()), treeId(doc.get()));
}

TEST(Searches, BreadthFirstAndSteppingWithAfter)
{
    // Level by level the order is r, then a, "one", b and "three", and only then the nested "deep"
    // and "two".
    Node doc = loadNode("<r><a><t>deep</t></a><t>one</t><b><t>two</t></b><t>three</t></r>");
    std::vector<std::string> seen;
    // Empty at first, which makes the search start from the beginning.
    Node after;
    for (;;) {
        Node found;
        ASSERT_EQ(doc->SearchForTag(after.get(), Bstr(u" t "), found.out()), S_OK);
        if (!found)
            break;
        seen.push_back(contentOf(found.get()));
        // The next search goes on behind this node. Without the step the loop would find "one"
        // again and never end.
        after = std::move(found);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "three", "deep", "two"}));

    Node found;
    ASSERT_EQ(doc->SearchForContent(nullptr, Bstr(u"t"), Bstr(u"t*"), found.out()), S_OK);
    EXPECT_EQ(contentOf(found.get()), "three");
    // Both "three" and "deep" match; "three" wins because it lies one level higher.
    ASSERT_EQ(doc->SearchAllForContent(nullptr, Bstr(u"*ee*"), found.out()), S_OK);
    EXPECT_EQ(contentOf(found.get()), "three");
    ASSERT_EQ(doc->SearchForTag(nullptr, Bstr(u"r"), found.out()), S_OK);
    EXPECT_EQ(tagOf(found.get()), "r") << "the start node itself comes first";
    ASSERT_EQ(doc->SearchForTag(nullptr, Bstr(u"zzz"), found.out()), S_OK);
    EXPECT_FALSE(found);

    Node ds = loadNode(kDoc);
    ASSERT_EQ(ds->SearchForAttribute(nullptr, Bstr(u"Dataset"), Bstr(u"Label"), Bstr(u"B"), found.out()), S_OK);
    EXPECT_EQ(labelOf(found.get()), "B");
    ASSERT_EQ(ds->SearchForAttribute(nullptr, Bstr(u"Dataset"), Bstr(u"Label"), Bstr(u""), found.out()), S_OK);
    EXPECT_FALSE(found) << "an empty pattern is not widened to *";
    // The fruitless search for "zzz" left no entry, unlike a miss in ExtractChildByName.
    EXPECT_EQ(logText(doc.get()), "");
}

TEST(Moving, AddChildTreeTakesTheNodeOutOfItsOldTree)
{
    Node doc = loadNode(kDoc);
    Node other = loadNode("<Other><Item>x</Item><Keep/></Other>");
    Node item = child(other.get(), 0);
    ASSERT_EQ(doc->AddChildTree(item.get()), S_OK);
    LONG n = 0;
    other->get_NumChildren(&n);
    EXPECT_EQ(n, 1);
    doc->get_NumChildren(&n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(treeId(item.get()), treeId(doc.get()));
    Node parent;
    ASSERT_EQ(item->GetParent(parent.out()), S_OK);
    EXPECT_EQ(tagOf(parent.get()), "Document");

    // Only item held the old tree's last reference: moving it out frees the rest.
    Node lone = loadNode("<Lone><Piece/></Lone>");
    // Once lone is released, piece alone keeps the old tree alive while its node is being moved
    // out of it.
    Node piece = child(lone.get(), 0);
    lone.reset();
    ASSERT_EQ(doc->AddChildTree(piece.get()), S_OK);
    EXPECT_EQ(treeId(piece.get()), treeId(doc.get()));
}

TEST(Moving, NoNodeGoesBelowItself)
{
    Node doc = loadNode(kDoc);
    Node a = child(doc.get(), 0);
    Node layer = child(a.get(), 0);
    // Adding the root below its own grandchild would close a loop and cut the tree off from any
    // root.
    EXPECT_EQ(layer->AddChildTree(doc.get()), E_FAIL);
    EXPECT_EQ(a->AddChildTree(a.get()), E_FAIL);
    // An ancestor that is not the root: refused with the tree whole, a held part of it too.
    EXPECT_EQ(layer->AddChildTree(a.get()), E_FAIL);
    EXPECT_EQ(takeError().description, "(AddChildTree)\nCannot add a node below itself");
    EXPECT_EQ(treeId(a.get()), treeId(doc.get()));
    // Swapping a node with its own descendant is refused for the same reason.
    EXPECT_EQ(doc->SwapTree(layer.get()), E_FAIL);
    // Compares with a freshly loaded copy, so a refused call that had already detached something
    // would show.
    EXPECT_EQ(xmlOf(doc.get()), xmlOf(loadNode(kDoc).get()));
}

TEST(Moving, SwapTreeAndSwapNode)
{
    Node doc = loadNode(kDoc);
    Node other = loadNode("<Other x=\"1\">text<Item/></Other>");
    Node a = child(doc.get(), 0);
    Node item = child(other.get(), 0);
    // The two nodes trade everything in place, subtrees included: other now shows Dataset A with
    // its 2 Layers, and a shows Other inside the tree of doc.
    ASSERT_EQ(other->SwapTree(a.get()), S_OK);
    EXPECT_EQ(tagOf(other.get()), "Dataset");
    EXPECT_EQ(labelOf(other.get()), "A");
    EXPECT_EQ(tagOf(a.get()), "Other");
    EXPECT_EQ(contentOf(a.get()), "text");
    EXPECT_EQ(attr(a.get(), "x"), "1");
    Node moved = child(a.get(), 0);
    EXPECT_EQ(tagOf(moved.get()), "Item");
    EXPECT_EQ(treeId(item.get()), treeId(doc.get())) << "objects follow their nodes into the other tree";
    LONG n = 0;
    other->get_NumChildren(&n);
    EXPECT_EQ(n, 2);

    Node x = newNode();
    x->put_Content(Bstr(u"mine"));
    Node y = newNode();
    y->put_Tag(Bstr(u"y"));
    Node yc;
    y->NewChild(Bstr(u"kid"), nullptr, yc.out());
    // Unlike SwapTree this trades only the node's own data: x gets the tag "y", y gets the content
    // "mine", and the child "kid" stays under y.
    ASSERT_EQ(x->SwapNode(y.get()), S_OK);
    EXPECT_EQ(tagOf(x.get()), "y");
    EXPECT_EQ(contentOf(y.get()), "mine");
    y->get_NumChildren(&n);
    EXPECT_EQ(n, 1) << "children stay with SwapNode";
}

TEST(Moving, RemoveFromTree)
{
    Node doc = loadNode(kDoc);
    // Removing a root succeeds and changes nothing.
    ASSERT_EQ(doc->RemoveFromTree(), S_OK);
    LONG n = 0;
    doc->get_NumChildren(&n);
    EXPECT_EQ(n, 3);
    Node note = child(doc.get(), 1);
    ASSERT_EQ(note->RemoveFromTree(), S_OK);
    EXPECT_NE(treeId(note.get()), treeId(doc.get()));
    doc->get_NumChildren(&n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(xmlOf(note.get()), "<Note>n</Note>\n");
}
