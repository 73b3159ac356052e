#pragma once
// The samples of one log page: sampler symbols, labels, blow counts, consistency,
// laboratory values and remarks, then the groundwater marks beside the descriptions.
#include <QString>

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

// The code of a sample type: its place in samplerSymbols gives "SPT", "Mod", "Cal",
// "Gra", "Tub", "Bul", "Pit", "Oth" or "Ot2" ("ModCal" and "Modified California"
// stand for each other); "None" when the legend lacks it. *found tells which.
QString samplerCode(const QString& type, bool* found = nullptr);

} // namespace stratik
