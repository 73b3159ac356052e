// The preview window's arithmetic: fits, zoom bounds, scroll ranges, export names.
#include "PreviewLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace preview;

TEST(PreviewLayout, FitPageIsLimitedByTheNarrowerSide) {
    // The aspect is width over height, about 0.773. At 1100 high the page needs 850 of the 2000
    // wide window; at 425 wide it needs 550 of the 1100 high one.
    const double aspect = 8.5 / 11;
    const QSizeF wide = fitPage(aspect, 2000, 1100);  // wide window: height limits
    EXPECT_DOUBLE_EQ(wide.height(), 1100);
    EXPECT_DOUBLE_EQ(wide.width(), 850);
    const QSizeF narrow = fitPage(aspect, 425, 1100);  // narrow window: width limits
    EXPECT_DOUBLE_EQ(narrow.width(), 425);
    EXPECT_DOUBLE_EQ(narrow.height(), 550);
    EXPECT_DOUBLE_EQ(fitHeight(11 / 8.5, 850).width(), 1100);
    EXPECT_DOUBLE_EQ(fitWidth(aspect, 850).height(), 1100);
    EXPECT_GE(fitPage(aspect, -20, -5).width(), 1.0);  // a collapsed window still gives a page
}

TEST(PreviewLayout, ZoomIsClampedBetweenTenAndEightHundredPercent) {
    const double full = 816;
    QSizeF size(816, 1056);
    // One step is a factor of 1.2 (816 becomes 979.2), so 12 steps pass the eightfold limit and 25
    // more bring the size back to a tenth; both loops run well beyond that.
    for (int i = 0; i < 40; ++i) size = zoomed(size, kZoomStep, full);
    EXPECT_DOUBLE_EQ(size.width(), 8 * full);
    EXPECT_NEAR(size.width() / size.height(), 816.0 / 1056, 1e-9);
    for (int i = 0; i < 80; ++i) size = zoomed(size, 1 / kZoomStep, full);
    EXPECT_DOUBLE_EQ(size.width(), 0.1 * full);
    EXPECT_NEAR(zoomed(QSizeF(816, 1056), kZoomStep, full).width(), 979.2, 1e-9);
}

// The maximum is content less view, cut to a whole number: 1000.4 - 800 gives 200. Content smaller
// than the view gives 0, and a range too large for an int stops at INT_MAX.
TEST(PreviewLayout, ScrollRangesAreThirtyTwoBit) {
    EXPECT_EQ(scrollMaximum(500, 800), 0);
    EXPECT_EQ(scrollMaximum(1000.4, 800), 200);
    EXPECT_EQ(scrollMaximum(40000 * 1.1, 800), 43200);  // beyond 16 bits
    EXPECT_EQ(scrollMaximum(1e12, 800), INT_MAX);
}

// The ending is matched in any case and comes back in lower case, while .jpeg does not match and
// stays in the name.
TEST(PreviewLayout, OnlyAJpgEndingIsTakenOffBeforeThePageNumber) {
    const struct {
        const char* chosen;
        const char* page2;
    } cases[] = {
        {"/out/log.jpg", "/out/log 2.jpg"},
        {"/out/log.JPG", "/out/log 2.jpg"},
        {"/out/report", "/out/report 2.jpg"},
        {"/out/log.jpeg", "/out/log.jpeg 2.jpg"},
        {"a", "a 2.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportFileName(exportBaseName(QLatin1String(c.chosen)), 2), QLatin1String(c.page2)) << c.chosen;
}

}  // namespace
