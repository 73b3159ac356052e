// The preview's page store: a page reads back exactly as drawn, whether it is still the
// newest (kept as drawn), was compressed when the next page came, or waited in the
// run's file past the memory bound; the surface goes on on a white page without
// drawing over a page kept or on show.
#include "PageStore.h"

#include <draw/PageImageSurface.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Page n of a run: every page differs, and page 2 is left blank.
void drawPage(draw::PageImageSurface& s, int n) {
    if (n == 2) return;
    s.setDrawWidth(n);
    for (int i = 0; i < 3 * n; ++i) s.Line(0.5, 0.5 + 0.3 * i, 8, 1 + 0.31 * i);
    s.setFontSize(8 + n);
    s.setCurrentX(1);
    s.setCurrentY(10);
    s.Print(QStringLiteral("Log of Boring B-%1").arg(n));  // grey edges: many colours
}

QImage whitePage() {
    QImage image(1020, 1320, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(PageStore, EveryPageReadsBackAsDrawnBeforeAndAfterTheNextOneComes) {
    draw::PageImageSurface surface;
    preview::PageStore store;
    store.clear();
    std::vector<QImage> drawn;
    QImage onShow;  // the first page stays on show while the later ones are drawn
    for (int n = 1; n <= 5; ++n) {
        drawPage(surface, n);
        drawn.push_back(surface.image().copy());
        store.add(surface);
        if (n == 1) onShow = store.image(1);
        EXPECT_EQ(surface.image(), whitePage()) << "the surface after page " << n;
        ASSERT_EQ(store.size(), n);
        EXPECT_EQ(store.image(n), drawn.back()) << "newest page " << n;
        EXPECT_EQ(store.image(n).dotsPerMeterX(), drawn.back().dotsPerMeterX());
        if (n > 1) {
            EXPECT_EQ(store.image(n - 1), drawn[size_t(n - 2)]) << "page " << n - 1 << " once compressed";
        }
    }
    EXPECT_EQ(onShow, drawn.front());
    // The compact form of the newest page, made on demand, is the same page.
    EXPECT_EQ(store.page(store.size()).image(), drawn.back());
    EXPECT_EQ(store.image(store.size()), drawn.back());
    for (int n = 1; n <= store.size(); ++n) EXPECT_EQ(store.image(n), drawn[size_t(n - 1)]) << n;
    // Pages drawn after the newest was compressed on demand are kept as well.
    drawPage(surface, 6);
    drawn.push_back(surface.image().copy());
    store.add(surface);
    for (int n = 1; n <= store.size(); ++n) EXPECT_EQ(store.image(n), drawn[size_t(n - 1)]) << n;
}

// A page of a long log: lines and words at places drawn from seed, so that no two
// pages compress alike.
void drawGeneratedPage(draw::PageImageSurface& s, quint32 seed) {
    QRandomGenerator random(seed);
    for (int i = 0; i < 40; ++i) {
        const double y = 0.5 + 10 * random.generateDouble();
        s.Line(0.5 + random.generateDouble(), y, 4 + 4 * random.generateDouble(), y + random.generateDouble());
        s.setCurrentX(0.5 + 6 * random.generateDouble());
        s.setCurrentY(0.5 + 10 * random.generateDouble());
        s.Print(QStringLiteral("silty SAND %1, fine to coarse").arg(random.generate()));
    }
}

// Sets TMPDIR for the life of the object (where the store makes its file).
class TemporaryFolder {
public:
    explicit TemporaryFolder(const QByteArray& path) : old_(qgetenv("TMPDIR")) { qputenv("TMPDIR", path); }
    ~TemporaryFolder() {
        if (old_.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", old_);
    }

private:
    QByteArray old_;
};

// However long the run, the pages the store holds in memory stay within its bound
// (beside the newest page as drawn and the last one read back), and every page reads
// back as drawn, moved to the file or not. Where no file can be made, nothing is lost:
// the pages stay in memory.
TEST(PageStore, ALongRunStaysWithinItsMemoryBoundAndLosesNoPage) {
    constexpr int kPages = 8;  // of about 64 KB each
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray gone = QFile::encodeName(folder.path() + QStringLiteral("/no such folder"));
    struct Case {
        const char* what;
        qsizetype bound;
        bool fileCanBeMade;
    } const cases[] = {
        {"a bound of one page", 64 * 1024, true},
        {"no page in memory", 0, true},
        {"no file can be made", 64 * 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TemporaryFolder temporary(c.fileCanBeMade ? QFile::encodeName(folder.path()) : gone);
        draw::PageImageSurface surface;
        preview::PageStore store;
        store.setMemoryBound(c.bound);
        std::vector<size_t> drawn;  // a hash of each page's pixels
        const auto hashOf = [](const QImage& image) {
            return qHashBits(image.constBits(), size_t(image.sizeInBytes()));
        };
        qsizetype largest = 0, total = 0;
        for (int n = 1; n <= kPages; ++n) {
            drawGeneratedPage(surface, quint32(n));
            drawn.push_back(hashOf(surface.image()));
            store.add(surface);
            if (n > 1) {
                const qsizetype compact = store.page(n - 1).byteSize();
                largest = std::max(largest, compact);
                total += compact;
            }
            const qsizetype newest = store.image(n).sizeInBytes();
            if (c.fileCanBeMade) {
                ASSERT_LE(store.bytesInMemory(), c.bound + newest + 2 * largest) << "after page " << n;
            }
        }
        ASSERT_GT(total, 3 * (c.bound + largest)) << "the run is long beside its bound";
        if (!c.fileCanBeMade) {
            EXPECT_GE(store.bytesInMemory(), total);
        }
        for (int n = 1; n <= kPages; ++n) EXPECT_EQ(hashOf(store.image(n)), drawn[size_t(n - 1)]) << n;
        // Paged back to in any order.
        for (int n : {kPages, 1, 2}) EXPECT_EQ(hashOf(store.page(n).image()), drawn[size_t(n - 1)]) << n;
        // The file is the run's own: none is left in the folder.
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
        store.clear();
        EXPECT_EQ(store.bytesInMemory(), 0);
    }
}

TEST(PageStore, NumbersOutsideTheStoreGiveNothing) {
    preview::PageStore store;
    EXPECT_TRUE(store.image(1).isNull());
    EXPECT_TRUE(store.page(1).isNull());
    draw::PageImageSurface surface;
    drawPage(surface, 1);
    store.add(surface);
    for (int n : {0, -1, 2, INT_MIN, INT_MAX}) {
        EXPECT_TRUE(store.image(n).isNull()) << n;
        EXPECT_TRUE(store.page(n).isNull()) << n;
    }
    store.clear();
    EXPECT_EQ(store.size(), 0);
    EXPECT_TRUE(store.image(1).isNull());
}

}  // namespace
