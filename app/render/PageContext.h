#pragma once
// What one page of a print job draws with, beside the job itself: where the page's
// columns, log area and logo stand, and which of the key page's sheets it is. The
// job's page steps (print/PrintJob.cpp, the column pass and the logo) work it out
// before the page's routines draw; every renderer takes it, like the job, as const.
#include "render/LogColumns.h"

namespace stratik {

struct PrintJobState;

struct PageContext {
    // The sheet of the key page being drawn, from 0 (0 on log pages).
    int keySheet = 0;

    // The logo box (width 0 and height 0 without a picture): the page's round box
    // leaves a gap for it.
    double logoCenterX = 0, logoCenterY = 0, logoWidth = 0, logoHeight = 0;

    // Top and height of the page's column area, inches.
    double columnTop = 0, columnLength = 0;
    // Where the page's columns sit.
    ColumnLayoutTables columnLayout;
    // Top and bottom y of the page's log area, inches, as the job's plan laid the page
    // out: depth d is drawn at
    // logTop + (logBottom - logTop) * (d - pageBreak(p-1)) / (pageBreak(p) - pageBreak(p-1)).
    double logTop = 0, logBottom = 0;

    // FontBold / ValueFontBold of the header slot being drawn.
    bool headerFontBold = false, headerValueFontBold = false;

    // y of depth on log page page (1-based) of job, between logTop and logBottom;
    // logTop when the page has no depth range.
    double depthY(const PrintJobState& job, double depth, int page) const;
};

} // namespace stratik
