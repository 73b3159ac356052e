/*
 * Defines the program-wide values and the reset of the main window link, the pick lists and part
 * of the current template.
 */
#include "core/ProgramState.h"

#include "core/TemplateState.h"

namespace stratik {

MainWindowLink* mainForm = nullptr;
QStringList elevationTypeList;
QStringList hammerTypeList;
QStringList bitTypeList;
QString updaterPath;
QString startupFile;
QString lastPath;
bool templateEditing = false;

void resetProgramState()
{
    mainForm = nullptr;
    // A fresh TemplateState supplies the starting values; only these three fields are assigned
    // from it.
    const TemplateState start;
    currentTemplate().soilClasses = start.soilClasses;
    currentTemplate().labCaptions = start.labCaptions;
    currentTemplate().logTextSize = start.logTextSize;
    soilClassesBeforeTemplate() = {};
    elevationTypeList.clear();
    hammerTypeList.clear();
    bitTypeList.clear();
}

} // namespace stratik
