/*
 * Finds the folder the program works in and, when that is the per-user one, fills it with the
 * files shipped beside the executable. programFolder gathers the environment and folder facts,
 * resolveProgramFolder chooses from them without touching the disk, and copyShippedFiles copies
 * entry by entry through copyMissing. The result stays in knownFolder, guarded by folderMutex;
 * forgetProgramFolder clears it but leaves preparedFolders, so a folder once filled is not filled
 * again in the same run.
 */
#include "core/ProgramFolder.h"

#include "core/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <mutex>
#include <optional>

namespace stratik {
namespace {

// What the build ships beside the executable and the program reads or changes.
const char* const kShippedEntries[] = {"templates", "data", "hatch.ini", "defaults.ini", "dictionary.txt"};

QString executableFolder()
{
    // applicationDirPath needs the application object; before it exists, the Linux link to the
    // running executable is followed and its last path part cut off.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

void copyMissing(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    if (source.isFile()) {
        // Synced and whole, and never over a file the user has there already.
        if (!QFileInfo::exists(to))
            copyToNewFile(from, to);
        return;
    }
    // A shipped entry that does not exist is passed over, and no empty folder is made for it.
    if (!source.isDir())
        return;
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        copyMissing(it.filePath(), to + u'/' + it.fileName());
    }
}

// The folder of this run once worked out, and the per-user copies already
// prepared (the shipped files are copied once a run).
std::mutex folderMutex;
std::optional<QString> knownFolder;
QSet<QString> preparedFolders;

QString withoutTrailingSlash(QString path)
{
    // The length test keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

void copyShippedFiles(const QString& installFolder, const QString& userFolder)
{
    QDir().mkpath(userFolder);
    for (const char* entry : kShippedEntries)
        copyMissing(installFolder + u'/' + QLatin1String(entry), userFolder + u'/' + QLatin1String(entry));
}

QString resolveProgramFolder(const ProgramFolderSources& sources)
{
    if (!sources.home.isEmpty())
        return withoutTrailingSlash(sources.home);
    if (sources.executableDirWritable)
        return withoutTrailingSlash(sources.executableDir);
    const QString dataHome = sources.dataHome.isEmpty() ? sources.userHome + QStringLiteral("/.local/share")
                                                        : sources.dataHome;
    return withoutTrailingSlash(dataHome) + QStringLiteral("/stratik");
}

QString programFolder()
{
    // Held during the copying too, so another thread waits for a filled folder. The mutex is not
    // recursive: nothing called from here may call programFolder.
    const std::lock_guard<std::mutex> lock(folderMutex);
    if (!knownFolder) {
        ProgramFolderSources sources;
        sources.home = qEnvironmentVariable("STRATIK_HOME");
        sources.executableDir = executableFolder();
        sources.executableDirWritable = QFileInfo(sources.executableDir).isWritable();
        sources.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        sources.userHome = QDir::homePath();
        const QString folder = resolveProgramFolder(sources);
        if (sources.home.isEmpty() && !sources.executableDirWritable && !preparedFolders.contains(folder)) {
            preparedFolders.insert(folder);
            copyShippedFiles(sources.executableDir, folder);
        }
        knownFolder = folder;
    }
    return *knownFolder;
}

void forgetProgramFolder()
{
    const std::lock_guard<std::mutex> lock(folderMutex);
    knownFolder.reset();
}

} // namespace stratik
