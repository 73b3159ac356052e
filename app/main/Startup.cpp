#include "main/Startup.h"

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/globals.h"
#include "document/frmDocument.h"
#include "main/frmMain.h"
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

#include <sys/stat.h>

namespace stratik {

namespace {

constexpr std::string_view kAutoCheck = "AutoCheckForUpdates";
constexpr std::string_view kLastPath = "Last_Path";

std::string setting(std::string_view key, std::string_view fallback)
{
    return registry::getSetting(registry::kSettingsApp, registry::kSettingsSection, key, fallback);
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
    const auto othersMayWrite = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & (S_IWGRP | S_IWOTH));
    };
    const QFileInfo file(program);
    if (othersMayWrite(file.absolutePath()))
        return QStringLiteral("The updater was not started: its folder %1 can be changed by users other than its "
                              "owner, so the program there may not be the updater.")
            .arg(file.absolutePath());
    if (othersMayWrite(file.absoluteFilePath()))
        return QStringLiteral("The updater was not started: %1 can be changed by users other than its owner.")
            .arg(file.absoluteFilePath());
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

    // Units, soil classes, laboratory captions, print values (one copy) and the
    // window references start afresh.
    hatchFile = folder + QStringLiteral("/hatch.ini");
    resetProgramState();
    activeDocument = nullptr;
    documentForm = nullptr;
    resetPrintValues();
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
