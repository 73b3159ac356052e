// Every renderer draws for the job and the page it is handed: two jobs drawn one
// after the other each get their own drawing, whatever was drawn between, and the
// renderers write neither (they take both as const).
#include "RenderTest.h"
#include "render/LogMarks.h"
#include "render/MaterialFill.h"
#include "render/SamplerSymbols.h"
#include "render/WellDiagram.h"

#include <functional>

namespace {

using stratik::PageContext;
using stratik::PrintJobState;

// A job and the page it draws.
struct JobPage {
    PrintJobState job;
    PageContext context;
};

// A printer job and a preview job whose every value a renderer reads differs.
JobPage printerJob()
{
    JobPage p;
    PrintJobState& job = p.job;
    job.hatchSize = 25;
    job.widthFactor = 2.5;
    job.previewMode = false;
    p.context.columnLength = 8;
    p.context.logTop = 2;
    p.context.logBottom = 10;
    job.firstPageRange = 20;
    job.remainingPageRange = 30;
    stratik::setColumnLayout(p.context.columnLayout, QStringLiteral("sampletype"), 4.5, 2, 0.2);
    return p;
}

JobPage previewJob()
{
    JobPage p;
    PrintJobState& job = p.job;
    job.hatchSize = 5;
    job.widthFactor = 1;
    job.previewMode = true;
    p.context.columnLength = 3;
    p.context.logTop = 1;
    p.context.logBottom = 4;
    job.firstPageRange = 5;
    job.remainingPageRange = 7;
    stratik::setColumnLayout(p.context.columnLayout, QStringLiteral("sampletype"), 1.5, 1, 0.4);
    return p;
}

struct Renderer {
    const char* name;
    int scaleMode;
    std::function<void(draw::DrawingSurface&, const PrintJobState&, const PageContext&)> draw;
};

// Boxes of a 600-dpi page in pixels, or depths and places in inches.
using draw::kInches, draw::kPixels;
const Renderer kRenderers[] = {
    {"lines and dots", kPixels,
     [](auto& s, auto& job, auto&) { stratik::HatchBox(s, job, 600, 600, 1800, 2400, "User1"); }},
    {"bands", kPixels,
     [](auto& s, auto& job, auto&) { stratik::HatchBox(s, job, 600, 600, 1800, 2400, "Bentonite (chips)"); }},
    {"dots", kPixels,
     [](auto& s, auto& job, auto&) { stratik::drawCircleFill(s, job, 600, 600, 1800, 2400, 1.0, 1.0, true); }},
    {"bulk sample", kInches,
     [](auto& s, auto& job, auto& page) { stratik::drawSamplerSymbol(s, job, page, 2, 3, "Bul", 1, "Normal", 0); }},
    {"sampler on page 2", kInches,
     [](auto& s, auto& job, auto& page) { stratik::drawSamplerSymbol(s, job, page, 24, 2, "Oth", 2, "Normal", 0); }},
    {"bulk legend figure", kPixels,
     [](auto& s, auto& job, auto&) { stratik::drawSamplerFigure(s, job, 5, 600, 600, 900, 800); }},
    {"scale frame", kInches,
     [](auto& s, auto&, auto& page) { stratik::drawScaleLine(s, 1, 2, 0.5, page.columnLength, 1.5); }},
    {"well fill", kInches,
     [](auto& s, auto& job, auto&) { stratik::drawWellConstruction(s, job, 1, 2, 2, 4, "Sand", 1, "Blank", ""); }},
};

class JobPerRenderer : public RenderTest {
protected:
    // What the renderer draws for p.
    QStringList drawnFor(const Renderer& r, const JobPage& p)
    {
        stratik::resetScatterSequence();
        draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
        page.setFontName(QStringLiteral("Courier New"));
        page.setScaleMode(r.scaleMode);
        r.draw(page, p.job, p.context);
        return page.lines();
    }
};

TEST_F(JobPerRenderer, EachJobGetsItsOwnDrawingWhateverWasDrawnBefore)
{
    const JobPage printer = printerJob(), preview = previewJob();
    for (const Renderer& r : kRenderers) {
        SCOPED_TRACE(r.name);
        const QStringList alone = drawnFor(r, printer);
        ASSERT_FALSE(alone.isEmpty());
        // The two jobs draw differently, so a renderer keeping the other job would show.
        const QStringList previewAlone = drawnFor(r, preview);
        EXPECT_NE(previewAlone, alone);
        // Interleaved: each job's drawing after the other's is its own.
        EXPECT_EQ(drawnFor(r, printer), alone);
        EXPECT_EQ(drawnFor(r, preview), previewAlone);
    }
}

TEST_F(JobPerRenderer, AScaleWritesNoJobState)
{
    const JobPage p = printerJob();
    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
    stratik::drawScaleTicks(page, p.job, 2, 1.5, 6, 0, 12, false, false, true, 1, 0);
    EXPECT_EQ(p.context.logTop, 2);
    EXPECT_EQ(p.job.firstPageRange, 20);
}

} // namespace
