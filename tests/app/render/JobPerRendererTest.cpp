// Every renderer that draws from a job's state draws for the job it is handed: the
// state of another job in the program-wide instance changes nothing it draws, and it
// writes nothing there.
#include "RenderTest.h"
#include "render/LogMarks.h"
#include "render/MaterialFill.h"
#include "render/SamplerSymbols.h"
#include "render/WellDiagram.h"

#include <functional>

namespace {

using stratik::PrintJobState;

// A printer job and a preview job whose every value a renderer reads differs.
PrintJobState printerJob()
{
    PrintJobState job;
    job.hatchSize = 25;
    job.widthFactor = 2.5;
    job.previewMode = false;
    job.columnLength = 8;
    job.logTop = 2;
    job.logBottom = 10;
    job.firstPageRange = 20;
    job.remainingPageRange = 30;
    stratik::setColumnLayout(job.columnLayout, QStringLiteral("sampletype"), 4.5, 2, 0.2);
    return job;
}

PrintJobState previewJob()
{
    PrintJobState job;
    job.hatchSize = 5;
    job.widthFactor = 1;
    job.previewMode = true;
    job.columnLength = 3;
    job.logTop = 1;
    job.logBottom = 4;
    job.firstPageRange = 5;
    job.remainingPageRange = 7;
    stratik::setColumnLayout(job.columnLayout, QStringLiteral("sampletype"), 1.5, 1, 0.4);
    return job;
}

struct Renderer {
    const char* name;
    int scaleMode;
    std::function<void(draw::DrawingSurface&, PrintJobState&)> draw;
};

// Boxes of a 600-dpi page in pixels, or depths and places in inches.
using draw::kInches, draw::kPixels;
const Renderer kRenderers[] = {
    {"lines and dots", kPixels, [](auto& s, auto& job) { stratik::HatchBox(s, job, 600, 600, 1800, 2400, "User1"); }},
    {"bands", kPixels,
     [](auto& s, auto& job) { stratik::HatchBox(s, job, 600, 600, 1800, 2400, "Bentonite (chips)"); }},
    {"dots", kPixels,
     [](auto& s, auto& job) { stratik::drawCircleFill(s, job, 600, 600, 1800, 2400, 1.0, 1.0, true); }},
    {"bulk sample", kInches,
     [](auto& s, auto& job) { stratik::drawSamplerSymbol(s, job, 2, 3, "Bul", 1, "Normal", 0); }},
    {"sampler on page 2", kInches,
     [](auto& s, auto& job) { stratik::drawSamplerSymbol(s, job, 24, 2, "Oth", 2, "Normal", 0); }},
    {"bulk legend figure", kPixels,
     [](auto& s, auto& job) { stratik::drawSamplerFigure(s, job, 5, 600, 600, 900, 800); }},
    {"scale frame", kInches, [](auto& s, auto& job) { stratik::drawScaleLine(s, job, 1, 2, 0.5, 1.5); }},
    {"well fill", kInches,
     [](auto& s, auto& job) { stratik::drawWellConstruction(s, job, 1, 2, 2, 4, "Sand", 1, "Blank", ""); }},
};

class JobPerRenderer : public RenderTest {
protected:
    // What the renderer draws for job while the program-wide instance holds global.
    QStringList drawnFor(const Renderer& r, PrintJobState job, const PrintJobState& global)
    {
        stratik::printJob = global;
        stratik::resetScatterSequence();
        draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
        page.setFontName(QStringLiteral("Courier New"));
        page.setScaleMode(r.scaleMode);
        r.draw(page, job);
        return page.lines();
    }
};

TEST_F(JobPerRenderer, EachJobGetsItsOwnDrawingWhateverTheOtherJobHolds)
{
    const PrintJobState printer = printerJob(), preview = previewJob();
    for (const Renderer& r : kRenderers) {
        SCOPED_TRACE(r.name);
        const QStringList alone = drawnFor(r, printer, printer);
        ASSERT_FALSE(alone.isEmpty());
        // The two jobs draw differently, so a renderer reading the other job would show.
        EXPECT_NE(drawnFor(r, preview, preview), alone);
        // Interleaved: the printer job's drawing while the preview job is the program's.
        EXPECT_EQ(drawnFor(r, printer, preview), alone);
        EXPECT_EQ(drawnFor(r, preview, printer), drawnFor(r, preview, preview));
    }
}

TEST_F(JobPerRenderer, AScaleWritesNoJobState)
{
    stratik::printJob = previewJob();
    const PrintJobState job = printerJob();
    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
    stratik::drawScaleTicks(page, job, 2, 1.5, 6, 0, 12, false, false, true, 1, 0);
    EXPECT_EQ(job.logTop, 2);
    EXPECT_EQ(stratik::printJob.logTop, 1);
}

} // namespace
