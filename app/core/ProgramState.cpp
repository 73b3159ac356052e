#include "core/ProgramState.h"

namespace stratik {

MainWindowLink* mainForm = nullptr;
std::array<QString, 24> soilClasses = defaultSoilClasses();
std::array<QString, 24> previousSoilClasses;
std::array<QString, 8> labCaptions = {"", "n/a  ", "n/a  ", "n/a  ", "n/a  ", "n/a  ", "n/a  ", "n/a  "};
double logTextSize = 0;
QStringList elevationTypeList;
QStringList hammerTypeList;
QStringList bitTypeList;
QString updaterPath;
QString startupFile;
QString lastPath;
bool templateEditing = false;

std::array<QString, 24> defaultSoilClasses()
{
    return {"AC", "SW", "SP", "SW-SM", "SW-SC", "SP-SM", "SP-SC", "SM", "SC", "GW", "GP", "GW-GM",
            "GW-GC", "GP-GM", "GP-GC", "GM", "GC", "ML", "MH", "CL", "CH", "User 1", "User 2", "User 3"};
}

void resetProgramState()
{
    mainForm = nullptr;
    soilClasses = defaultSoilClasses();
    previousSoilClasses = {};
    labCaptions = {"", "n/a  ", "n/a  ", "n/a  ", "n/a  ", "n/a  ", "n/a  ", "n/a  "};
    logTextSize = 0;
    elevationTypeList.clear();
    hammerTypeList.clear();
    bitTypeList.clear();
}

} // namespace stratik
