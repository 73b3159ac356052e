#pragma once
// Page geometry and the page frame: the cut of the log into pages by depth, the page
// offsets and line widths, and per page the template's boxes, lines, texts and header
// fields with their values in the output units.
#include <QString>

namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct LogReader;
struct PageContext;
struct PrintJobState;
struct TemplateState;
struct UnitWords;

// The deepest layer top or ticked pipe depth followed by " <input depth word> bgs";
// "" when no layer or ticked pipe gives a depth.
QString autoTotalDepth(const LogReader& log);

// The sampler types the sample rows use, each once, in the order of values' sampler
// legend, joined by ", "; "None" when no row names one.
QString autoSamplingMethods(const TemplateState& values, const LogReader& log);

// Header input index's value converted to the output units (groundwater 8, drill
// bit 11, total depth 16, surface elevation 17, hammer data 18); other inputs unchanged.
QString convertHeaderValue(int index, const QString& value, const UnitWords& units);

// The value header field index shows: the automatic total depth or sampling methods
// where their "Auto." boxes are ticked (not for a blank log), else the header input,
// converted to the output units.
QString headerFieldValue(const PrintJobState& job, int index);

// Cuts the log into pages (wellOffset, firstPageRange, remainingPageRange,
// pageCount); with fit, one page down to the next multiple of 5 below the total depth
// (or the blank log's maximum depth). False, with the reason in *error, when
// Global/Page is missing, its Range1 is not above 0, or a page would cover more than
// 100000 depth units; the job must then print nothing.
bool splitPages(PrintJobState& job, const XmlNode& root, bool fit, QString* error = nullptr);

// X-Offset and Y-Offset of Global/Page, limited so the 7.2 by 9.45 inch frame and a
// 0.2 inch margin stay on a page pageWidth by pageHeight inches; and the line widths
// of Print/WidthScaling.
void applyPageGeometry(PrintJobState& job, const XmlNode& root, double pageWidth, double pageHeight);

// The element of root that page draws from: "Key" for page 0, "FirstPage" for page 1,
// "RemainingPages" after; null when the template lacks it.
XmlNode pageElement(const XmlNode& root, int page);

// The frame of page (0 "Key", 1 "FirstPage", later "RemainingPages"): every RoundBox,
// then SquareBox, Line, Text and Header child, each group in document order.
// A round box leaves a gap for the page's logo.
void printPageBoxes(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                    const XmlNode& root, int page);

} // namespace stratik
