/*
 * Finds, classifies, locks and copies the template files. The questions about a file go through
 * loadTemplate, which reads it from disk each time and gives a null node on failure; versionOf and
 * isProtectedRoot turn that into 0 and false, so an unreadable file needs no special case in most
 * callers. Functions that can fail for the user take an error pointer, which may be null.
 */
#include "templates/TemplateCatalog.h"

#include "core/ProgramFolder.h"
#include "core/Strings.h"
#include "core/WholeFile.h"
#include "core/XmlNode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace stratik {
namespace {

// The root of the template file, or a null node when it does not load.
XmlNode loadTemplate(const QString& file)
{
    XmlNode root = XmlNode::create();
    if (!root || !QFileInfo(file).isFile() || !root.loadFile(file))
        return {};
    return root;
}

// The leading number of the root's "Version"; 0 for a null root.
double versionOf(const XmlNode& root) { return leadingNumber(root.attr(QStringLiteral("Version"))); }

// The root's "Template" reads "true" in any letter case; false for a null root.
bool isProtectedRoot(const XmlNode& root)
{
    return root.attr(QStringLiteral("Template")).toLower() == QStringLiteral("true");
}

} // namespace

QString templatesFolder() { return programFolder() + QStringLiteral("/templates"); }

// Does not check name; templateNameProblem tells whether it can serve as a file name here.
QString templatePath(const QString& name) { return templatesFolder() + u'/' + name + QStringLiteral(".tpl"); }

double templateVersion(const QString& file) { return versionOf(loadTemplate(file)); }

bool isProtectedTemplate(const QString& file) { return isProtectedRoot(loadTemplate(file)); }

bool isCurrentTemplate(const QString& file, double version)
{
    const XmlNode root = loadTemplate(file);
    // The root is tested on its own because a file that does not load has version 0, which would
    // pass when version is 0 or less.
    return root && versionOf(root) >= version;
}

bool checkTemplate(const QString& file)
{
    const XmlNode root = loadTemplate(file);
    // No test for a null root is needed: it does not count as protected.
    return isProtectedRoot(root) && versionOf(root) >= 2.5;
}

bool changeTemplateLock(const QString& file, bool locked, QString* error)
{
    XmlNode root = loadTemplate(file);
    if (!root) {
        if (error)
            *error = QStringLiteral("The template \"") + file + QStringLiteral("\" could not be read.");
        return false;
    }
    if (!root.updateAttribute(QStringLiteral("Template"), locked ? QStringLiteral("true") : QStringLiteral("false"))) {
        if (error)
            *error = root.errorText();
        return false;
    }
    return root.save(file, error);
}

std::vector<ListedTemplate> listTemplates(const QString& folder)
{
    // Kept apart so that the predefined templates come first, with each group in the name order of
    // the folder listing.
    std::vector<ListedTemplate> predefined, user;
    // Hidden ones too: a template saved as ".hidden" is a template like any other.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.tpl")}, QDir::Files | QDir::Hidden,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files) {
        const XmlNode root = loadTemplate(info.absoluteFilePath());
        if (!root)
            continue;
        // The filter lets through only names ending in the four characters of ".tpl", so
        // "well.tpl" becomes "well".
        const QString name = info.fileName().chopped(4);
        const double version = versionOf(root);
        // A protected file from 2.5 up to but not including 2.7 is left out altogether: 2.6
        // appears in neither list. A protected file below 2.5 falls to the other branch, so 2.3 is
        // listed as "user", like an unprotected one from 2.0 on.
        if (isProtectedRoot(root) && version >= 2.5) {
            if (version >= 2.7)
                predefined.push_back({name, name.toLower().contains(QStringLiteral("well")) ? QStringLiteral("well")
                                                                                          : QStringLiteral("boring")});
        } else if (version >= 2.0) {
            user.push_back({name, QStringLiteral("user")});
        }
    }
    predefined.insert(predefined.end(), user.begin(), user.end());
    return predefined;
}

QString templateNameProblem(const QString& name)
{
    // The first rule broken gives the message, and an empty string means that the name can be
    // used. A blank name is caught here, before the test for outer blanks would report it less
    // clearly.
    if (name.trimmed().isEmpty())
        return QStringLiteral("A template name cannot be empty.");
    if (name.trimmed() != name)
        return QStringLiteral("A template name cannot begin or end with a blank.");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("A template name cannot hold \"/\" or \"\\\": it names a file in the templates folder.");
    // Two dots in a row are refused anywhere, so "a..b" fails as well, while "a.b" passes.
    if (name == QLatin1String(".") || name.contains(QStringLiteral("..")))
        return QStringLiteral("A template name cannot be \".\" or hold \"..\".");
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("A template name cannot hold a control character (a tab or a line break).");
    // The file name, with ".tpl", must fit the file system's 255 bytes.
    if (QFile::encodeName(name).size() > 251)
        return QStringLiteral("A template name cannot be longer than 251 bytes.");
    return {};
}

bool copyTemplateFile(const QString& from, const QString& to, QString* error)
{
    // exists() follows a symbolic link and is false for one whose target is gone, so the link
    // itself is tested too.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        if (error)
            *error = QStringLiteral("The file \"") + to + QStringLiteral("\" exists already.");
        return false;
    }
    // Synced and made whole, and a file made meanwhile under that name is not replaced.
    QString why;
    // The reason is collected in a local string, so that it can be set into a full sentence and
    // error may still be null.
    if (copyToNewFile(from, to, &why))
        return true;
    if (error)
        *error = QStringLiteral("The template could not be copied: ") + why + u'.';
    return false;
}

} // namespace stratik
