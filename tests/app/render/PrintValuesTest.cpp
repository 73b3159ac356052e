// The material legend and the reset of the print job state.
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
    EXPECT_EQ(stratik::printJob.hatchSize, 5);
    EXPECT_EQ(stratik::printJob.widthFactor, 1);
}

} // namespace
