#pragma once
// The state of one print job, fixed once the job is set up and laid out: the log, the
// template's values, the scales, the page ranges and count, and the plans of the log
// pages, the headers and the key. Only the job's own steps (print/PrintJob.cpp and the
// routines it sets the job up with) write it; every renderer, the key page and the
// page decorations read it as const. printLog hands the finished job back. What one
// page draws with is the page's context (render/PageContext.h); what the user chose
// in the print options outlives the job (print/PrintRequest.h).
#include "core/TemplateState.h"
#include "render/LogReader.h"
#include "render/PictureFile.h"

#include <QList>
#include <QString>

#include <memory>

namespace stratik {

struct JobPlan;
struct HeaderPlan;
struct KeyPlan;

struct PrintJobState {
    // The log being printed, copied from the active document window when the job starts.
    LogReader log;
    // Name of the current template (the file is templates/<name>.tpl).
    QString templateName;
    // The template's legends and soil classes the job prints with, handed in when it
    // starts (PrintSource::templateState).
    TemplateState templateState;
    // The pictures the job draws (logo, images column), each read once.
    mutable PictureCache pictures;

    // True while drawing into the preview.
    bool previewMode = false;
    // True when the job prints a blank log (a maximum depth was given): header values empty.
    bool blankLog = false;
    // Maximum depth of a blank log; -1 for an ordinary log.
    double maxDepth = -1;
    // Template line width to DrawWidth: 0.2 preview, 1 printer, times widthFactor / 3
    // when the template scales widths.
    double lineScale = 1;
    // The template's WidthScaling "Factor" times 2.5 (1 without one, always 1 in the preview).
    double widthFactor = 1;
    // Hatch cell size in device pixels: 5 preview, 25 printer, over hatchDensity.
    double hatchSize = 5;
    // Global/HatchDensity; 0 leaves hatchSize undivided.
    double hatchDensity = 1;
    // Points of the log's texts: the log's own size where it names one, else the
    // template's LogFont TextSize. The job's alone: the template's size stays the
    // template's (TemplateState::logTextSize).
    double logTextSize = 0;

    // Depth span of the first log page and of every later one (output depth units).
    double firstPageRange = 0;
    double remainingPageRange = 0;
    // Log pages of the job (1 to pageCount); page 0 is the key page.
    int pageCount = 1;
    // Well offset depth: page 1 starts at minus this depth (0 without an enabled well column).
    double wellOffset = 0;

    // Header inputs holding the total depth and the surface elevation.
    int totalDepthColumn = 0;
    int elevationColumn = 0;

    bool shrinkConsistency = true, shrinkUscs = true, shrinkBlowCount = true;

    // Global/Page X-Offset and Y-Offset, inches, added to every template coordinate.
    double pageOffsetX = 0, pageOffsetY = 0;
    // Where the texts and pictures of every log page stand, laid out before the first
    // is drawn; the renderers draw what it holds.
    std::shared_ptr<const JobPlan> plan;
    // Where the header slots of the key page, the first and the later log pages stand,
    // laid out before the first page is drawn (none while a page is drawn on its own).
    std::shared_ptr<const HeaderPlan> headerPlan;
    // How the key page's blocks flow over its sheets, laid out before it is drawn
    // (none while it is drawn on its own); the sheets it takes (its blocks go on on a
    // second sheet where one cannot hold them).
    std::shared_ptr<const KeyPlan> keyPlan;
    int keySheets = 1;

    // The key page's title and figure number, as the print options held them when the
    // job was set up.
    QString keyTitle;
    QString keyFigure;

    // Depth of page boundary n: -wellOffset for n = 0 (top of page 1), else
    // firstPageRange + (n - 1) * remainingPageRange (bottom of page n).
    double pageBreak(int n) const;
};

// A job that prints nothing, for fills drawn outside a print (the template editor's
// previews): the preview's scale and the legend of values.
PrintJobState fillsJob(const TemplateState& values);

} // namespace stratik
