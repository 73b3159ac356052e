#include "main/Startup.h"

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/globals.h"
#include "document/frmDocument.h"
#include "main/frmMain.h"
#include "print/PrintRequest.h"
#include "render/PrintValues.h"
#include "render/HatchPattern.h"

#include <registry/settings.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>
#include <ui/StorableText.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stratik {

namespace {

constexpr std::string_view kAutoCheck = "AutoCheckForUpdates";
constexpr std::string_view kLastPath = "Last_Path";

std::string setting(std::string_view key, std::string_view fallback)
{
    return registry::getSetting(registry::kSettingsApp, registry::kSettingsSection, key, fallback);
}

QString ownerName(uid_t uid)
{
    const passwd* user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

// Why the entry at path (lstat as info) lets another user put a program in the
// updater's place; "" when it does not. Every entry must be root's or the user's; a
// file or folder must be writable by no one else, except a folder with the sticky
// bit (as /tmp), where no one may replace what the user owns.
QString entryRefusal(const QString& path, const struct stat& info, const QString& folderOfProgram)
{
    const bool link = S_ISLNK(info.st_mode), folder = S_ISDIR(info.st_mode);
    const QString what = link ? QStringLiteral("the link %1 on its path").arg(path)
                         : !folder ? path
                         : path == folderOfProgram ? QStringLiteral("its folder %1").arg(path)
                                                   : QStringLiteral("the folder %1 above it").arg(path);
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user (%2)%3").arg(what, ownerName(info.st_uid),
            link || folder ? QStringLiteral(", who could put a program of theirs in the updater's place.")
                           : QStringLiteral("."));
    if (!link && (info.st_mode & (S_IWGRP | S_IWOTH)) && !(folder && (info.st_mode & S_ISVTX)))
        return folder ? QStringLiteral("%1 can be changed by users other than its owner, so the program there "
                                       "may not be the updater.").arg(what)
                      : QStringLiteral("%1 can be changed by users other than its owner.").arg(what);
    return {};
}

} // namespace

bool autoCheckForUpdates()
{
    // A value that reads as no boolean at all keeps the default.
    return text::toBoolean(setting(kAutoCheck, "True")).value_or(true);
}

void setAutoCheckForUpdates(bool on)
{
    registry::saveSetting(registry::kSettingsApp, registry::kSettingsSection, kAutoCheck, on ? "True" : "False");
}

QString storedLastPath()
{
    const QString stored = QString::fromStdString(setting(kLastPath, {}));
    return stored.isEmpty() ? programFolder() + QStringLiteral("/data") : stored;
}

QString commandLineFile(const QStringList& arguments)
{
    QString path = arguments.mid(1).join(u' ').trimmed();
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.mid(1, path.size() - 2).trimmed();
    if (path.isEmpty())
        return {};
    return QFileInfo(path).absoluteFilePath();
}

QString updaterRefusal(const QString& program)
{
    // The path is followed as the system follows it, one name at a time from the root,
    // each link by what it holds, so every folder and link the start passes is looked at.
    const QString prefix = QStringLiteral("The updater was not started: ");
    const QString folderOfProgram = QFileInfo(QFileInfo(program).canonicalFilePath()).absolutePath();
    // Not cleaned: "link/.." leads where the link's target's parent is.
    const QString absolute = QDir::isRelativePath(program) ? QDir::currentPath() + u'/' + program : program;
    QStringList pending = absolute.split(u'/', Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    struct stat info {};
    if (::lstat("/", &info) != 0)
        return prefix + QStringLiteral("the root folder cannot be examined.");
    if (QString why = entryRefusal(current, info, folderOfProgram); !why.isEmpty())
        return prefix + why;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {  // current is followed already: its parent is the real one
            current = QFileInfo(current).absolutePath();
            continue;
        }
        const QString next = current == QLatin1String("/") ? u'/' + name : current + u'/' + name;
        const QByteArray encoded = QFile::encodeName(next);
        if (::lstat(encoded.constData(), &info) != 0)
            return prefix + QStringLiteral("%1 cannot be examined: %2.").arg(next, QString::fromLocal8Bit(std::strerror(errno)));
        if (QString why = entryRefusal(next, info, folderOfProgram); !why.isEmpty())
            return prefix + why;
        if (S_ISLNK(info.st_mode)) {
            QByteArray held(PATH_MAX, '\0');
            const ssize_t n = ::readlink(encoded.constData(), held.data(), held.size());
            if (n < 0 || ++links > 40)
                return prefix + QStringLiteral("the links on its path cannot be followed (%1).").arg(next);
            held.truncate(n);
            const QString heldPath = QFile::decodeName(held);
            pending = heldPath.split(u'/', Qt::SkipEmptyParts) + pending;
            if (heldPath.startsWith(u'/'))
                current = QStringLiteral("/");
            continue;
        }
        current = next;
    }
    return {};
}

QString updaterProgram()
{
    return updaterPath.isEmpty() ? programFolder() + QStringLiteral("/Upkeep") : updaterPath;
}

bool startUpdater(bool withCheckSwitch)
{
    const QFileInfo program(updaterProgram());
    if (!program.isFile() || !program.isExecutable())
        return false;
    const QString refusal = updaterRefusal(program.absoluteFilePath());
    if (!refusal.isEmpty()) {
        ui::messageBox(refusal, ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    QStringList args;
    if (withCheckSwitch)
        args << QStringLiteral("/n");
    args << programFolder() + QStringLiteral("/update.ris");
    return QProcess::startDetached(program.absoluteFilePath(), args, program.absolutePath());
}

QString installTempFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/stratik/install");
}

void cleanInstallFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(entry.absoluteFilePath());
}

void deletePreviousLog(const QString& folder)
{
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        if (entry.fileName().compare(QStringLiteral("log.txt"), Qt::CaseInsensitive) == 0)
            QFile::remove(entry.absoluteFilePath());
}

void prepareProgram(const QStringList& arguments)
{
    const QString folder = programFolder();
    QCoreApplication::setApplicationName(QStringLiteral("Stratik"));
    ui::setApplicationTitle(QStringLiteral("Stratik"));
    // Every text the program stores is written as XML: its boxes take no character XML cannot hold.
    ui::keepTypedTextStorable();
    deletePreviousLog(folder);

    updaterPath = folder + QStringLiteral("/Upkeep");
    if (autoCheckForUpdates())
        startUpdater(true);

    // The current template's values, the print job and the window references start
    // afresh.
    hatchFile = folder + QStringLiteral("/hatch.ini");
    resetProgramState();
    activeDocument = nullptr;
    documentForm = nullptr;
    resetPrintValues();
    printOptions() = PrintOptions();
    errorReported = false;
    templateEditing = false;

    startupFile = commandLineFile(arguments);
    cleanInstallFolder(installTempFolder());
    lastPath = storedLastPath();
}

std::unique_ptr<frmMain> Main(const QStringList& arguments)
{
    prepareProgram(arguments);
    auto main = std::make_unique<frmMain>();
    main->show();
    main->LoadNewDoc();
    if (!startupFile.isEmpty()) {
        QCoreApplication::processEvents();
        main->mnuFileOpen_Click();
    }
    return main;
}

} // namespace stratik
