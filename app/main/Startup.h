#pragma once
// The program's start: the values it gives the program-wide state, the settings it
// reads, the updater and the installer's leftovers, and the main window it opens.
#include <QString>
#include <QStringList>
#include <memory>

namespace stratik {

class frmMain;

// The setting AutoCheckForUpdates (default true; "True"/"False" or a number).
bool autoCheckForUpdates();
void setAutoCheckForUpdates(bool on);

// The setting Last_Path, or programFolder() + "/data" when it is missing.
QString storedLastPath();

// The document path of a command line (arguments after the program's name joined
// by blanks), trimmed of blanks, without surrounding double quotes and made absolute
// against the current folder; "" when there is none.
QString commandLineFile(const QStringList& arguments);

// Why the updater program may not be started ("" when it may): a folder, link or the
// program on its path, followed from the root, belongs to another user than root and
// this one, or may be written by others (a folder with the sticky bit excepted), so
// another user could have put a program of theirs in its place.
QString updaterRefusal(const QString& program);

// Starts the updater, detached, with "/n" and programFolder() + "/update.ris" as
// separate arguments (withCheckSwitch false leaves "/n" out). False, and nothing
// reported, when it is missing or cannot start; false after saying why when
// updaterRefusal refuses it.
bool startUpdater(bool withCheckSwitch = true);
// The updater program's path (updaterPath, or Upkeep in the program folder).
QString updaterProgram();

// The installer's temporary folder of this user: <cache folder>/stratik/install.
QString installTempFolder();

// Deletes the ordinary files directly in folder; sub-folders and their files stay.
void cleanInstallFolder(const QString& folder);

// Deletes the previous run's error log (any letter case of "log.txt") in folder.
void deletePreviousLog(const QString& folder);

// Steps before any window exists: application title, previous log, updater,
// program-wide values, command-line file, installer leftovers, Last_Path, the
// current template's values. arguments are the process arguments.
void prepareProgram(const QStringList& arguments);

// The whole start: prepareProgram, then the main window loaded and shown, its
// first empty document window, and the command-line file opened. The caller runs
// the event loop while the window lives.
std::unique_ptr<frmMain> Main(const QStringList& arguments);

} // namespace stratik
