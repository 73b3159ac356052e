#pragma once
// What the document window hands the rooms below it, which never see the window
// itself: a read-only copy of its log, its sheet count, the print job's input, its
// header captions for a template and its grids for the template editor.
#include "print/PrintJob.h"
#include "print/SamplerLegend.h"
#include "render/LogReader.h"
#include "templates/TypeDetection.h"

#include <QString>

#include <memory>
#include <optional>

namespace stratik {

class frmDocument;
struct PrintJobState;

// The log shown in doc, with the program's current unit words (those of the window
// activated last).
LogReader readLog(const frmDocument& doc);

// The caption of the document window the commands act on (activeDocument, else
// documentForm); "" when there is none. The main window answers it as its
// activeDocumentCaption.
QString commandDocumentCaption();

// The sheets of documentForm's log (read without moving a grid's current cell) with
// job's page ranges; 1 when there is no document window. depth >= 0 replaces the log's
// own depth (output units, not converted).
int getDepthRange(const PrintJobState& job, double depth = -1);

// Prints the log of the document window the commands act on as printLog does, into
// that window's preview control when the request says preview, as one job of run when
// given; gives back the job as printLog does.
std::shared_ptr<const PrintJobState> printLogs(const PrintRequest& request, PrintRun* run = nullptr);

// Sets the header captions of activeDocument as it is now; empty when there is none.
HeaderCaptionSetter activeHeaderCaptions();

// The layer and sample grids of documentForm; none when there is no document window.
LogGrids documentFormGrids();

} // namespace stratik
