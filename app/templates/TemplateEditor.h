#pragma once
// The two ways the program uses the template editor: the "Customize Template"
// command opens it on a template, and the print options dialog has it detect the
// soil and sampler types of the active log and save them into the template.
#include "templates/TypeDetection.h"

#include <QString>

namespace stratik {

struct TemplateState;

// Opens the editor on templateFile and shows it modally, editing values with it (the
// current template's); OK saves the template in place, Cancel leaves it as it was.
// A template that does not load or lacks an element the editor needs is reported
// (message box) and no editor opens. The editor's type detection reads logGrids.
void customizeTemplate(const QString& templateFile, const LogGrids& logGrids, TemplateState& values);

// The print options dialog's detection before the key page is printed. code is 1
// when "Auto- Detect Soil Types" is ticked plus 2 when "Auto- Detect Sampler Types"
// is: 0 does nothing; otherwise the template is read as the editor reads it (which
// refreshes keyTitle, values' soilClasses 21 to 23, userMaterialDescriptions and
// samplerSymbols, and the hatch scale), the material legend (1) and the sampler
// legend (2) are set to the types in use in logGrids (none changed without them),
// and the template is saved in place. No window is shown.
enum class DetectionOutcome {
    NotRun,     // code 0
    Saved,      // the template now lists the types in use
    Protected,  // a protected template while template editing is off: left untouched
    Failed,     // the template does not load or cannot be saved: left untouched
};
struct DetectionResult {
    DetectionOutcome outcome = DetectionOutcome::NotRun;
    QString message;  // why it was not saved, for the user ("" otherwise)
};
DetectionResult detectTemplateTypes(int code, const QString& templateFile, const LogGrids& logGrids,
                                    TemplateState& values);

} // namespace stratik
