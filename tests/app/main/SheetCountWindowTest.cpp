// The sheet count of the log shown in a document window: what it reads of the
// window's controls and units, and that counting leaves the window as it was.
#include "MainWindowFixture.h"

#include "document/WindowLog.h"
#include "render/SheetCount.h"
#include "render/PrintJobState.h"
#include "render/PrintValues.h"

#include <grid/QV_Grid.h>

#include <QCheckBox>
#include <QLineEdit>

using namespace stratik;

namespace {

constexpr int kTotalDepthInput = 16;

struct WindowLog {
    const char* name;
    const char* inputUnits;     // the output units stay "ft/in"
    bool autoDepth;             // the "Auto." box of the total depth
    const char* totalDepth;
    QStringList layerTops;
    bool casingInstalled;
    const char* casingDepth;
    int sheets;                 // first sheet to 20 ft, 30 ft each after
};

void PrintTo(const WindowLog& log, std::ostream* os) { *os << log.name; }

class SheetCountWindowTest : public MainWindowTest, public ::testing::WithParamInterface<WindowLog> {
protected:
    void fill(const WindowLog& log)
    {
        frmDocument* d = doc();
        frmDocument::setComboText(d->comboInput(), QString::fromLatin1(log.inputUnits));
        d->comboInput_Change();
        frmDocument::setCheckValue(d->checkDepth(), log.autoDepth ? 1 : 0);
        d->inputvalue(kTotalDepthInput)->setEditText(QString::fromLatin1(log.totalDepth));
        QV_Grid* layers = d->QV_Grid1();
        layers->Rows(layers->FixedRows() + int(log.layerTops.size()));
        for (int i = 0; i < log.layerTops.size(); ++i)
            layers->TextMatrix(layers->FixedRows() + i, 1, log.layerTops[i]);
        frmDocument::setCheckValue(d->checkPipe(0), log.casingInstalled ? 1 : 0);
        d->txtDepth(0)->setText(QString::fromLatin1(log.casingDepth));
        d->modified(false);
    }
};

TEST_P(SheetCountWindowTest, CountsTheDeepestDepthOfTheWindowsLog)
{
    const WindowLog& log = GetParam();
    fill(log);
    PrintJobState job;
    job.totalDepthColumn = kTotalDepthInput;
    job.firstPageRange = 20;
    job.remainingPageRange = 30;
    QV_Grid* layers = doc()->QV_Grid1();
    layers->Row(layers->FixedRows());
    layers->Col(2);
    doc()->modified(false);  // moving the current cell of the layer grid marks the log modified

    EXPECT_EQ(getDepthRange(job), log.sheets);
    EXPECT_EQ(getDepthRange(job, -1), log.sheets);
    EXPECT_EQ(getDepthRange(job, 0), 1);  // a depth given replaces the log's own, unconverted
    EXPECT_EQ(getDepthRange(job, 50.5), 3);

    // Counting reads the cells where they are: the current cell stays, the log stays saved.
    EXPECT_EQ(layers->Row(), layers->FixedRows());
    EXPECT_EQ(layers->Col(), 2);
    EXPECT_FALSE(doc()->changeddata());
}

INSTANTIATE_TEST_SUITE_P(
    Logs, SheetCountWindowTest,
    ::testing::Values(
        WindowLog{"LayerAtTheFootOfTheFirstSheet", "ft/in", true, "", {"0", "20"}, false, "", 1},
        WindowLog{"LayerJustPastTheFirstSheet", "ft/in", true, "", {"0", "12", "20.5"}, false, "", 2},
        WindowLog{"TotalDepthFillsTheSecondSheet", "ft/in", false, "50 feet", {"0", "12"}, false, "", 2},
        WindowLog{"TotalDepthJustPastTheSecondSheet", "ft/in", false, "50.5", {"0", "12"}, false, "", 3},
        WindowLog{"TotalDepthEightyFillsTheThirdSheet", "ft/in", false, "80", {"0"}, false, "", 3},
        WindowLog{"AutoBoxIgnoresTheTotalDepth", "ft/in", true, "50.5", {"0", "12"}, false, "", 1},
        WindowLog{"DeeperLayerWinsOverTheTotalDepth", "ft/in", false, "15", {"0", "35"}, false, "", 2},
        WindowLog{"InstalledCasingCounts", "ft/in", true, "", {"0", "12"}, true, "60", 3},
        WindowLog{"CasingNotInstalledIsLeftOut", "ft/in", true, "", {"0", "12"}, false, "60", 1},
        WindowLog{"EmptyLogWithAutoIsOneSheet", "ft/in", true, "", {"", ""}, false, "", 1},
        // Metres typed, feet printed: 6.2 m is 20.3 ft, 6.25 m 20.5 ft, 15.3 m 50.2 ft.
        WindowLog{"MetricLayerCountsInFeet", "m/cm", true, "", {"0", "6.25"}, false, "", 2},
        WindowLog{"MetricTotalDepthCountsInFeet", "m/cm", false, "15.3", {"0", "1"}, false, "", 3},
        WindowLog{"MetricCasingCountsInFeet", "m/cm", true, "", {"0"}, true, "6.2", 2}));

} // namespace
