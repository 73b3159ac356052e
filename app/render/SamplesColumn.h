#pragma once
// The samples of one log page: sampler symbols, labels, blow counts, consistency,
// laboratory values and remarks, then the groundwater marks beside the descriptions.
#include <QString>

#include <optional>
#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct LogReader;
struct PageContext;
struct PrintJobState;
struct TemplateState;

// Draws log page pageNumber (1 for the first) of log on surface (inches), between
// the page's logTop and logBottom, everything where the job's plan (sheetPlan) placed it:
// each sample's symbol, its row of texts and the leader tying a row that stands below
// its sample to it, the texts going on from the sheet before, and with printWater the
// marks of the groundwater levels of header input 8 with their labels. A sample of
// zero length shows its symbol kZeroLengthHeight high from its depth. Reads the log
// and writes nothing else. A failure is reported and the next sample goes on.
void drawSamplesColumn(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                       const LogReader& log, int pageNumber, bool printWater);

// How high the symbol of a sample without a length stands below its depth, inches.
inline constexpr double kZeroLengthHeight = 0.1;

// The sample rows of log whose sampler type is defined (in values' sampler legend)
// but whose length is 0.
std::vector<int> samplersWithoutLength(const TemplateState& values, const LogReader& log);

// The length of sample row of log in the output depth unit (entered in inches or
// centimetres).
double sampleLength(const LogReader& log, int row);

// The part of sample row's interval that a page from pageTop to pageBottom shows
// (output unit): a sample begun above the page from its top, one running past its foot
// cut there; none unless the part's top lies on the page. A sample without a length
// spans zeroLength. begun tells that the sample's own top lies on the page (its texts
// print there, not on the sheets it goes on over).
struct SampleSpan {
    double top = 0, length = 0;
    bool begun = true;
};
std::optional<SampleSpan> sampleOnPage(const LogReader& log, int row, double pageTop, double pageBottom,
                                       double zeroLength = 0);

// The code of a sample type: its place in values.samplerSymbols gives "SPT", "Mod", "Cal",
// "Gra", "Tub", "Bul", "Pit", "Oth" or "Ot2" ("ModCal" and "Modified California"
// stand for each other); "None" when the legend lacks it. *found tells which.
QString samplerCode(const TemplateState& values, const QString& type, bool* found = nullptr);

} // namespace stratik
