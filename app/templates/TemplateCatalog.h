#pragma once
// Template files of the program's templates/ folder: their protection and version,
// how the template tree lists them, copying and deleting them.
#include <QString>
#include <QStringList>
#include <vector>

namespace stratik {

// programFolder() + "/templates".
QString templatesFolder();
// The file of template name: templatesFolder() + "/" + name + ".tpl".
QString templatePath(const QString& name);

// The leading number of the root's "Version"; 0 when the file does not load.
double templateVersion(const QString& file);
// True when the root's "Template" reads "true" in any letter case.
bool isProtectedTemplate(const QString& file);
// True when the template's version is at least version (false when it does not load).
bool isCurrentTemplate(const QString& file, double version);
// True when the template is protected and at least of version 2.5.
bool checkTemplate(const QString& file);
// Sets the root's "Template" to "true" or "false" and saves the file in place. False,
// with the reason in *error, when it does not load or cannot be written (the file
// then stays as it was).
bool changeTemplateLock(const QString& file, bool locked, QString* error = nullptr);

// The templates of folder (hidden files too) in the order the template tree adds them: first, in name
// order, the protected ones of version 2.7 and up under "well" (the name holds
// "well") or "boring" (any other name); then those that are not protected from
// version 2.5 on, of version 2.0 and up, under "user". The others are not listed.
struct ListedTemplate {
    QString name;
    QString root;  // the key of its root: "boring", "well" or "user"
};
std::vector<ListedTemplate> listTemplates(const QString& folder);

// Why name cannot be a template name, as a sentence ("" when it can): empty, a blank
// at either end, a path separator, "." or "..", a control character, too long.
QString templateNameProblem(const QString& name);

// Copies the template file from to the file to through a temporary file beside it;
// an existing target is never replaced. False with the reason in *error.
bool copyTemplateFile(const QString& from, const QString& to, QString* error = nullptr);

} // namespace stratik
