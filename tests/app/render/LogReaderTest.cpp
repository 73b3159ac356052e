// The read-only copy of a log, read from a document file without a window.
#include "RenderTest.h"
#include "render/LogReader.h"

using namespace stratik;

namespace {

class LogReaderTest : public RenderTest {};

TEST_F(LogReaderTest, ReadsEveryPartOfADatasetFromItsFile)
{
    const QString file = QStringLiteral(STRATIK_FIXTURES "/app/document/small_log.stk");
    LogReader log;
    QString error;
    ASSERT_TRUE(readLogFile(file, 0, log, &error)) << error.toStdString();
    EXPECT_EQ(log.caption, file);
    EXPECT_EQ(log.inputvalue(4), "Header 4 & <more>");
    EXPECT_EQ(log.inputvalue(17), "Header 17 & <more>");
    EXPECT_EQ(log.inputvalue(2), "");
    EXPECT_EQ(log.inputvalue(0), "");
    EXPECT_EQ(log.inputvalue(19), "");
    EXPECT_TRUE(log.autoDepth);
    EXPECT_FALSE(log.autoSampling);
    EXPECT_EQ(log.figureNumber, "A-2");
    EXPECT_EQ(log.logFontSize, "9");
    EXPECT_EQ(log.layers.Rows(), 3);
    EXPECT_EQ(log.layers.TextMatrix(1, 4), "SM");
    EXPECT_EQ(log.layers.TextMatrix(1, 6), "Silty \"sand\"");
    EXPECT_EQ(log.layers.TextMatrix(2, 1), "5");
    EXPECT_EQ(log.layers.TextMatrix(9, 1), "");   // outside the table
    EXPECT_EQ(log.samples.TextMatrix(1, 14), "remark");
    EXPECT_EQ(log.images.TextMatrix(1, 5), "c:\\logs\\photo.jpg");
    EXPECT_TRUE(log.pipeInstalled[0]);
    EXPECT_FALSE(log.pipeInstalled[1]);
    EXPECT_EQ(log.pipeDepth[0], "40");
    EXPECT_EQ(log.casingElevation[0], "102.5");
    EXPECT_EQ(log.slotted[0].TextMatrix(1, 1), "10.5");
    EXPECT_EQ(log.slotted[0].TextMatrix(1, 2), "20");
    EXPECT_EQ(log.backfill.TextMatrix(1, 3), "Grout");
    EXPECT_EQ(log.wellLabels.TextMatrix(1, 2), "Pipe 1");
    EXPECT_EQ(log.units.inputDepthUnit, "feet");
    EXPECT_EQ(log.units.depthFactor, 1);
}

TEST_F(LogReaderTest, AFileThatIsNotADocumentOrHasNoSuchLogIsRefused)
{
    LogReader log;
    QString error;
    EXPECT_FALSE(readLogFile(QStringLiteral(STRATIK_FIXTURES "/app/document/not_xml.stk"), 0, log, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(readLogFile(QStringLiteral(STRATIK_FIXTURES "/app/document/small_log.stk"), 5, log, &error));
    EXPECT_FALSE(readLogFile(QStringLiteral(STRATIK_FIXTURES "/app/document/missing.stk"), 0, log, &error));
}

TEST_F(LogReaderTest, AMetricLogCarriesItsUnits)
{
    // The sample file's third log is kept in metres.
    LogReader log;
    ASSERT_TRUE(readLogFile(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk"), 2, log));
    EXPECT_EQ(log.units.inputDepthUnit, "meters");
    EXPECT_EQ(log.units.inputDepthUnitShort, "m");
}

} // namespace
