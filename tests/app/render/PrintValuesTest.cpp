// The material legend, and the scale a print job starts at.
#include "render/PrintJobState.h"
#include "render/PrintValues.h"
#include "core/TemplateState.h"

#include <draw/RecordingSurface.h>
#include <gtest/gtest.h>

namespace {

TEST(PrintValues, DefaultLegendHoldsTheSoilClassesAtTheirPositions)
{
    stratik::resetPrintValues();
    const QStringList& legend = stratik::currentTemplate().legendSymbols;
    ASSERT_EQ(legend.size(), 46);
    const std::pair<int, const char*> positions[] = {{0, "Asphalt"}, {3, "User1"},  {6, "GW"},    {14, "SW"},
                                                     {15, "SP"},     {22, "ML"},    {23, "CL"},   {27, "OH"},
                                                     {43, "CL/ML"},  {44, "GC/GM"}, {45, "SC/SM"}};
    for (const auto& [index, symbol] : positions)
        EXPECT_EQ(legend[index], QLatin1String(symbol)) << index;
    // No job outlives its print: each starts at the preview's scale.
    const stratik::PrintJobState job;
    EXPECT_EQ(job.hatchSize, 5);
    EXPECT_EQ(job.widthFactor, 1);
}

} // namespace
