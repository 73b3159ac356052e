#include "core/AttributeSet.h"
#include "core/BulkBlocks.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string write(const TreeNode* n)
{
    StringBuffer out;
    TreeNode::serialize(n, out);
    return std::string(out.getString(), out.getSize());
}

// Runs a test body with the parser's bulk layout switched on (it is off under
// AddressSanitizer), so the bulk paths are covered by every build.
class BulkTrees : public ::testing::Test {
protected:
    void SetUp() override
    {
        was = bulk::enabled();
        bulk::setEnabled(true);
    }
    void TearDown() override { bulk::setEnabled(was); }
    bool was = false;
};

const char* document = "<?xml version=\"1.0\"?><log id=\"7\"><row a=\"1\" b=\"x&amp;y\">first</row>"
                       "<row a=\"2\"/><note>one <b/> two</note></log>";

} // namespace

TEST(BulkBlocks, SlabGoesWhenTheLastPieceReturnsOnAnotherThread)
{
    int before = bulk::slabsInUse();
    std::vector<void*> pieces;
    std::thread filler([&pieces] {
        char* block = static_cast<char*>(bulk::allocate(64, 2));
        pieces = {block, block + 32, bulk::allocate(24, 1)};
    });
    filler.join(); // the thread's slab is no longer being filled
    EXPECT_EQ(bulk::slabsInUse(), before + 1);
    bulk::release(pieces[0]);
    bulk::release(pieces[2]);
    EXPECT_EQ(bulk::slabsInUse(), before + 1);
    bulk::release(pieces[1]);
    EXPECT_EQ(bulk::slabsInUse(), before);
}

namespace {

// Pieces of three slabs filled by a thread that has ended (so no slab is being filled).
std::vector<void*> piecesOfThreeSlabs()
{
    std::vector<void*> pieces;
    std::thread filler([&pieces] {
        const std::size_t perSlab = bulk::slabSize / bulk::maxBlock - 1;
        for (std::size_t i = 0; i < 3 * perSlab; ++i) pieces.push_back(bulk::allocate(bulk::maxBlock, 1));
    });
    filler.join();
    return pieces;
}

} // namespace

TEST(BulkBlocks, EmptiedSlabsAreKeptForTheNextTreeUntilGivenBack)
{
    bulk::releaseSpares();
    const int before = bulk::slabsInUse();
    std::vector<void*> pieces = piecesOfThreeSlabs();
    EXPECT_EQ(bulk::slabsInUse(), before + 3);
    for (void* piece : pieces) bulk::release(piece);
    EXPECT_EQ(bulk::slabsInUse(), before);
    EXPECT_EQ(bulk::spareSlabs(), 3);
    pieces = piecesOfThreeSlabs(); // from the kept slabs
    EXPECT_EQ(bulk::spareSlabs(), 0);
    for (void* piece : pieces) bulk::release(piece);
    bulk::releaseSpares();
    EXPECT_EQ(bulk::spareSlabs(), 0);
}

TEST(BulkBlocks, ABatchGivesPiecesBackAtTheLatestWhenItGoes)
{
    const int before = bulk::slabsInUse();
    const std::vector<void*> pieces = piecesOfThreeSlabs();
    {
        bulk::ReleaseBatch batch;
        for (void* piece : pieces) batch.release(piece);
        // The first slab's run went back as later ones began; the last is still held.
        EXPECT_GT(bulk::slabsInUse(), before);
        EXPECT_LT(bulk::slabsInUse(), before + 3);
    }
    EXPECT_EQ(bulk::slabsInUse(), before);
}

TEST(BulkBlocks, PlacedTextsGrowOutOfTheirBlock)
{
    void* block = bulk::allocate(StringBuffer::bulkSize(3), 2);
    StringBuffer* text = StringBuffer::placeInBulk(block, "abc", 3);
    EXPECT_EQ(text->capacity(), 4);
    text->append(std::string(500, 'd').c_str());
    EXPECT_EQ(text->getSize(), 503);
    int length = 0;
    char* detached = text->detach(&length);
    EXPECT_EQ(length, 503);
    std::free(detached);
    delete text;

    void* setBlock = bulk::allocate(AttributeSet::bulkSize(2, 3), 2);
    int ends[] = {1, 3};
    AttributeSet* set = AttributeSet::placeInBulk(setBlock, ends, 2, "kvv", 3);
    set->add("n", 1, "w", 1);
    EXPECT_EQ(set->count(), 2);
    EXPECT_EQ(set->find("n", 1), 1);
    delete set;
}

TEST_F(BulkTrees, ParseEditAndFree)
{
    std::unique_ptr<TreeNode> tree(TreeNode::parseBytes(document, static_cast<int>(std::strlen(document)), nullptr));
    ASSERT_NE(tree, nullptr);
    const std::string written = write(tree.get());
    EXPECT_EQ(written, "<?xml version=\"1.0\" ?>\n<log id=\"7\"><row a=\"1\" b=\"x&amp;y\">first</row>\n"
                       "<row a=\"2\"></row>\n<note>one two<b></b>\n</note>\n</log>\n");

    bulk::setEnabled(false);
    std::unique_ptr<TreeNode> heap(TreeNode::parseBytes(document, static_cast<int>(std::strlen(document)), nullptr));
    bulk::setEnabled(true);
    EXPECT_EQ(write(heap.get()), written);

    TreeNode* row = tree->getChild(0);
    row->appendContent(" and more");
    row->addAttribute("c", "3");
    row->removeAttribute("a");
    row->setTag("line");
    EXPECT_EQ(write(row), "<line b=\"x&amp;y\" c=\"3\">first and more</line>\n");

    // Parts move between a bulk tree and a heap tree and are freed with either.
    row->swapNodeData(heap->getChild(1));
    EXPECT_EQ(write(row), "<row a=\"2\"></row>\n");
    EXPECT_EQ(write(heap->getChild(1)), "<line b=\"x&amp;y\" c=\"3\">first and more</line>\n");
    TreeNode* note = tree->getChild(2);
    note->swapWith(heap.get());
    TreeNode* moved = tree->getChild(1);
    moved->detach();
    heap->appendChild(moved);
    int length = 0;
    std::free(tree->contentBuffer().detach(&length));
    tree.reset();
    // The heap tree now holds the parsed note's data and one parsed row.
    EXPECT_EQ(write(heap.get()), "<?xml version=\"1.0\" ?>\n<note>one two<b></b>\n<row a=\"2\"></row>\n</note>\n");
}

// Parsed trees edited at random, parts moved between them and trees made on the
// heap, then freed: every piece goes back exactly once (a second return trips an
// assertion in the allocator), whatever happened to the parts in between.
TEST_F(BulkTrees, EditedTreesGiveEveryPieceBack)
{
    const int before = bulk::slabsInUse();
    std::thread worker([] {
        std::mt19937 random(48);
        const std::string text = "<?xml version=\"1.0\"?><log id=\"7\"><row a=\"1\" b=\"x&amp;y\">first</row>"
                                 "<row a=\"2\"/><note>one <b c=\"3\"/> two</note><row d=\"4\">last</row></log>";
        std::vector<std::unique_ptr<TreeNode>> trees;
        for (int i = 0; i < 6; ++i) {
            trees.emplace_back(TreeNode::parseBytes(text.data(), static_cast<int>(text.size()), nullptr));
            trees.emplace_back(new TreeNode("made", "on the heap"));
            trees.back()->addAttribute("h", "1");
        }
        auto nodesOf = [&trees] {
            std::vector<TreeNode*> nodes;
            for (auto& tree : trees) {
                std::vector<TreeNode*> pending{tree.get()};
                while (!pending.empty()) {
                    TreeNode* n = pending.back();
                    pending.pop_back();
                    nodes.push_back(n);
                    for (int i = 0; i < n->numChildren(); ++i) pending.push_back(n->getChild(i));
                }
            }
            return nodes;
        };
        for (int step = 0; step < 400; ++step) {
            std::vector<TreeNode*> nodes = nodesOf();
            TreeNode* n = nodes[random() % nodes.size()];
            TreeNode* m = nodes[random() % nodes.size()];
            switch (random() % 12) {
            case 0: n->setTag("renamed"); break;
            case 1: n->tagBuffer().append(std::string(300, 't').c_str()); break;
            case 2: n->appendContent(" more"); break;
            case 3: n->setContent(nullptr); break;
            case 4: n->addAttribute("z", std::string(random() % 400, 'z').c_str()); break;
            case 5: n->removeAttribute("a"); break;
            case 6: n->removeAllAttributes(); break;
            case 7: n->updateAttribute("b", "new"); break;
            case 8: n->swapNodeData(m); break;
            case 9: n->swapWith(m); break; // refused within one line of descent
            case 10: {
                int length = 0;
                std::free(n->contentBuffer().detach(&length));
                break;
            }
            case 11:
                if (n->getParent()) m->appendChild(n); // moved between trees; refused into its own subtree
                break;
            }
        }
        trees.clear();
    });
    worker.join(); // its slabs being filled are retired
    EXPECT_EQ(bulk::slabsInUse(), before);
}
