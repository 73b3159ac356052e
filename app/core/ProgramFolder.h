#pragma once
// The program folder: templates/, hatch.ini, defaults.ini, dictionary.txt, data/
// and the error log Log.txt live there.
#include <QString>

namespace stratik {

struct ProgramFolderSources {
    QString home;               // $STRATIK_HOME, "" when unset
    QString executableDir;      // the folder of the running executable
    bool executableDirWritable = true;
    QString dataHome;           // $XDG_DATA_HOME, "" when unset
    QString userHome;           // $HOME
};

// Where the program's files are: home when set, else executableDir when writable,
// else dataHome/stratik (userHome/.local/share/stratik when dataHome is empty).
QString resolveProgramFolder(const ProgramFolderSources& sources);

// Copies the shipped files and folders of installFolder that userFolder lacks;
// files already in userFolder are kept as they are.
void copyShippedFiles(const QString& installFolder, const QString& userFolder);

// The program folder of this run, without a trailing "/", worked out on the first
// call and kept for the rest of the run. When the executable's folder is not
// writable, its shipped files are first copied (the missing ones only) into the
// per-user folder, which is created as needed.
QString programFolder();

// For tests that point STRATIK_HOME elsewhere within one process: the next call of
// programFolder works the folder out again.
void forgetProgramFolder();

} // namespace stratik
