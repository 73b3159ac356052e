#pragma once
// The samples of one log page: sampler symbols, labels, blow counts, consistency,
// laboratory values and remarks, then the groundwater marks beside the descriptions.
#include <QString>

#include <optional>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct LogReader;
struct PrintJobState;

// Draws log page pageNumber (1 for the first) of log on surface (inches), between
// job.logTop and job.logBottom as the description column set them, the texts where
// the job's plan placed them (planOf). Sample types the template's sampler legend
// lacks are added to job.undefinedSamplerText (once per page they fall on); a sample
// of zero length is reported through the dialog service. printWater draws the marks
// of the groundwater levels of header input 8 (the plan places their labels only
// when the job's template prints them). A failure is reported and the next sample
// goes on.
void printusingtemplate_samples(draw::DrawingSurface& surface, PrintJobState& job, const LogReader& log,
                                int pageNumber, bool printWater);

// The length of sample row of log in the output depth unit (entered in inches or
// centimetres).
double sampleLength(const LogReader& log, int row);

// The part of sample row's interval that a page from pageTop to pageBottom shows
// (output unit): a sample begun above the page from its top, one running past its foot
// cut there; none unless the part's top lies on the page.
struct SampleSpan {
    double top = 0, length = 0;
};
std::optional<SampleSpan> sampleOnPage(const LogReader& log, int row, double pageTop, double pageBottom);

// The code of a sample type: its place in samplerSymbols gives "SPT", "Mod", "Cal",
// "Gra", "Tub", "Bul", "Pit", "Oth" or "Ot2" ("ModCal" and "Modified California"
// stand for each other); "None" when the legend lacks it. *found tells which.
QString samplerCode(const QString& type, bool* found = nullptr);

} // namespace stratik
