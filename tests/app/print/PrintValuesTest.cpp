// The values the print job shares with the renderers.
#include "print/PrintValues.h"

#include <draw/RecordingSurface.h>
#include <gtest/gtest.h>

namespace {

TEST(PrintValues, DefaultLegendHoldsTheSoilClassesAtTheirPositions)
{
    stratik::resetPrintValues();
    const QStringList& legend = stratik::legendSymbols;
    ASSERT_EQ(legend.size(), 46);
    const std::pair<int, const char*> positions[] = {{0, "Asphalt"}, {3, "User1"},  {6, "GW"},    {14, "SW"},
                                                     {15, "SP"},     {22, "ML"},    {23, "CL"},   {27, "OH"},
                                                     {43, "CL/ML"},  {44, "GC/GM"}, {45, "SC/SM"}};
    for (const auto& [index, symbol] : positions)
        EXPECT_EQ(legend[index], QLatin1String(symbol)) << index;
    EXPECT_EQ(stratik::hatchStep, 5);
    EXPECT_EQ(stratik::widthScaling, 1);
    EXPECT_EQ(stratik::printCopies, 1);
}

TEST(PrintValues, PreviewFontsAreLoweredUntilTheyFit)
{
    // At 120 dpi a size snaps to whole pixels: 8 points would be 13.33 px, drawn as 13
    // (7.8 pt); 8.2 points as 14 px (8.4 pt), which is lowered to fit.
    draw::RecordingSurface preview(120, 8.5, 11, draw::kInches);
    for (double size : {8.0, 8.2, 9.0, 10.0, 11.5}) {
        stratik::setFontSize(preview, size, true);
        EXPECT_LE(preview.FontSize(), size + 0.1) << size;
        EXPECT_GT(preview.FontSize(), size - 0.7) << size;
    }
}

TEST(PrintValues, PrinterFontsAreSetAsAsked)
{
    draw::RecordingSurface printer(600, 8.5, 11, draw::kInches);
    stratik::setFontSize(printer, 8.2, false);
    EXPECT_EQ(printer.lines().filter("FontSize").size(), 1);
    EXPECT_NEAR(printer.FontSize(), 8.2, 0.06);
}

} // namespace
