/*
 * Gives a test a private program folder and registry, and builds small document and template files
 * for it. The constructor redirects three environment variables into a temporary folder, then
 * registers the XML component and copies in the templates; the destructor puts the old values
 * back. installAsShipped works on top of that and also resets the program's global state, so it
 * has to run before a window is built. The environment and that state are shared by the whole
 * process, so two such folders must not be used side by side.
 */
#include "MainTestSupport.h"

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "document/LogFile.h"
#include "render/HatchPattern.h"

#include <com/server.h>
#include <registry/settings.h>
#include <ui/Dialogs.h>

#include <QDir>
#include <QFile>

namespace {

// A null value means that the variable was not set before, so it is removed again instead of being
// left behind as an empty string.
void restore(const char* name, const QByteArray& value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

TestProgramFolder::TestProgramFolder()
    : oldHome_(qgetenv("STRATIK_HOME")), oldRegistry_(qgetenv("STRATIK_REGISTRY")),
      oldCache_(qgetenv("XDG_CACHE_HOME"))
{
    qputenv("STRATIK_HOME", dir_.path().toUtf8());
    qputenv("STRATIK_REGISTRY", (dir_.path() + "/registry").toUtf8());
    qputenv("XDG_CACHE_HOME", (dir_.path() + "/cache").toUtf8());
    // Has to follow the change of STRATIK_HOME, so that a folder remembered from an earlier test
    // is looked up anew.
    stratik::forgetProgramFolder();
    std::string error;
    // Runs after STRATIK_REGISTRY is set, so the registration goes into the temporary registry.
    EXPECT_EQ(com::registerServer(std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so", false, &error), S_OK) << error;
    // QFile::copy does not create folders, so both must exist before the templates are copied.
    QDir(dir_.path()).mkpath("templates");
    QDir(dir_.path()).mkpath("data");
    for (const QString& name : {QStringLiteral("Standard Boring Log.tpl"), QStringLiteral("Standard Well Log.tpl")})
        copyShipped("templates/" + name, "templates/" + name);
}

TestProgramFolder::~TestProgramFolder()
{
    restore("STRATIK_HOME", oldHome_);
    restore("STRATIK_REGISTRY", oldRegistry_);
    restore("XDG_CACHE_HOME", oldCache_);
    stratik::forgetProgramFolder();
}

// The folder part of name must exist already. A failed open is recorded as a test failure, but the
// path is still returned.
QString TestProgramFolder::write(const QString& name, const QByteArray& content) const
{
    QFile out(file(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << name.toStdString();
    out.write(content);
    return out.fileName();
}

QByteArray TestProgramFolder::read(const QString& name) const
{
    // A leading slash marks a full path, so the paths returned by write and copyShipped can be
    // passed back in. A file that cannot be opened reads as empty.
    QFile in(name.startsWith('/') ? name : file(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString TestProgramFolder::copyShipped(const QString& shipped, const QString& name) const
{
    const QString target = file(name);
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/") + shipped, target))
        << shipped.toStdString();
    // The copy inherits the permissions of its source. Without this a read-only source would give
    // a file that tests cannot save to.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QString TestProgramFolder::installAsShipped() const
{
    registry::saveSetting(registry::kSettingsApp, registry::kSettingsSection, "AutoCheckForUpdates", "False");
    ui::setApplicationTitle("Stratik");
    stratik::resetProgramState();
    stratik::lastPath = path() + "/data/";
    stratik::startupFile.clear();
    stratik::templateEditing = false;
    copyShipped("hatch.ini", "hatch.ini");
    stratik::hatchFile.clear();
    return copyShipped("data/sample.stk", "data/sample.stk");
}

QByteArray documentWithLogs(const QStringList& labels)
{
    // Labels go into the XML unescaped, so they must not hold quotes, "&" or "<". The datasets
    // have no Header element, so headerOf finds nothing in them until the program has saved them.
    QByteArray text = "<Document Title=\"Stratik\" Version=\"2.9.0\" Client=\"kept\">";
    for (const QString& label : labels)
        text += "<Dataset Label=\"" + label.toUtf8() +
                "\" FontSizeOverride=\"Default\"><Template Name=\"Standard Boring Log\"></Template>\n"
                "<Soil_Layers><Data Top=\"0\" Type=\"Known (---)\" Bottom=\"\" Soil_Type=\"SM\" Consistency=\"\" "
                "Description=\"" + label.toUtf8() + " layer\" FontSize=\"Default\"></Data>\n</Soil_Layers>\n</Dataset>\n";
    return text + "</Document>\n";
}

QStringList labelsOf(const QString& file) { return stratik::datasetLabels(file); }

QByteArray templateText(const QString& version, const QString& isProtected)
{
    // A null string leaves the attribute out, while an empty one writes it with an empty value.
    QByteArray text = "<StratikTemplate";
    if (!version.isNull())
        text += " Version=\"" + version.toUtf8() + "\"";
    if (!isProtected.isNull())
        text += " Template=\"" + isProtected.toUtf8() + "\"";
    return text + "><Global></Global>\n</StratikTemplate>\n";
}

QString fixture(const QString& name) { return QStringLiteral(STRATIK_FIXTURES "/app/main/") + name; }
