// The template tree of the main window and the commands of "Template Utilities".
#include "main/frmMain.h"

#include "core/WholeFile.h"
#include "main/Startup.h"
#include "document/WindowLog.h"
#include "document/LogFile.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "templates/TemplateCatalog.h"
#include "print/MaterialLegend.h"
#include "print/SamplerLegend.h"

#include <ui/Dialogs.h>

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace stratik {
namespace {

constexpr int kFirstTemplateNode = 4;  // after the three roots

// False when the template was refused (and the user told why).
bool applyTemplate(const QString& name)
{
    const QString file = templatePath(name);
    // A template cut short would be read as far as it goes: a log without its columns.
    if (const QString open = unclosedAtEndOfFile(file); !open.isEmpty()) {
        ui::messageBox(QStringLiteral("The template \"") + file + QStringLiteral("\" is cut short (") + open +
                           QStringLiteral("); it was not applied."),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Template"));
        return false;
    }
    buildSamplerLegend(file, activeHeaderCaptions());
    buildMaterialLegend(file);
    if (activeDocument)
        activeDocument->updatetemplate();
    return true;
}

} // namespace

void frmMain::filltemplates()
{
    tvTemplates_->clearNodes();
    tvTemplates_->addNode(QStringLiteral("Boring Logs"), QStringLiteral("boring"));
    tvTemplates_->addNode(QStringLiteral("Well Logs"), QStringLiteral("well"));
    tvTemplates_->addNode(QStringLiteral("User Templates"), QStringLiteral("user"));
    for (const ListedTemplate& entry : listTemplates(templatesFolder()))
        tvTemplates_->addNode(entry.name, {}, tvTemplates_->indexOfKey(entry.root));
    for (int root = 1; root <= 3; ++root)
        tvTemplates_->expandNode(root);
    tvTemplates_->selectNode(kFirstTemplateNode);
}

QString frmMain::activeDocumentCaption() const { return commandDocumentCaption(); }

QString frmMain::currentTemplateName() const
{
    const int k = tvTemplates_->selectedIndex();
    return k >= kFirstTemplateNode ? tvTemplates_->nodeText(k) : QString();
}

QStringList frmMain::templateNodeTexts() const { return tvTemplates_->nodeTexts(); }

void frmMain::selectTemplateNode(int index) { tvTemplates_->selectNode(index); }

void frmMain::applySelectedTemplate() { tvtemplates_Click(); }

bool frmMain::clickedTemplate()
{
    const QString name = currentTemplateName();
    if (!name.isEmpty())
        return applyTemplate(name);
    tvTemplates_->selectNode(kFirstTemplateNode);
    return true;
}

void frmMain::tvtemplates_Click()
{
    // A refused template is refused once per click.
    const bool applied = clickedTemplate();
    previousSoilClasses = soilClasses;
    const QString name = currentTemplateName();
    if (applied && !name.isEmpty())
        applyTemplate(name);
    appliedTemplate_ = currentTemplateName();
}

void frmMain::tvTemplates_UserClick()
{
    // The log is saved with the template chosen: choosing another changes the log.
    const QString before = appliedTemplate_;
    tvtemplates_Click();
    if (activeDocument && !appliedTemplate_.isEmpty() && appliedTemplate_ != before)
        activeDocument->modified(true);
}

void frmMain::tvTemplates_MouseUp(int button, int shift)
{
    if (button != 2)
        return;  // a left click is tvTemplates_UserClick
    // A right click only opens the menu: the template applied stays the current one.
    if (const int k = int(templateNodeTexts().indexOf(appliedTemplate_)); k >= kFirstTemplateNode - 1)
        tvTemplates_->selectNode(k + 1);
    else
        clickedTemplate();
    const int k = tvTemplates_->selectedIndex();
    if (tvTemplates_->nodeText(k).isEmpty())
        return;
    if (shift == 7) {
        templateEditing = !templateEditing;
        ui::messageBox(templateEditing ? QStringLiteral("Template editing enabled")
                                       : QStringLiteral("Template Editing Disabled"));
    }
    mnuTemplate_->popup(QCursor::pos());
}

void frmMain::mnuBasicTemplate_Click()
{
    const QString name = currentTemplateName();
    if (!name.isEmpty() && isProtectedTemplate(templatePath(name)) && !templateEditing) {
        ui::MessageRequest ask;
        ask.text = QStringLiteral("You must make a copy before editing this template.  Would you like to make a copy now?");
        ask.title = QStringLiteral("Protected Template");
        ask.buttons = ui::Buttons::YesNo;
        ask.icon = ui::Icon::Question;
        if (ui::messageBox(ask) != ui::Answer::Yes || !templateCopy())
            return;
    }
    const QString current = currentTemplateName();
    if (templateEditor && !current.isEmpty())
        templateEditor(templatePath(current));
}

bool frmMain::templateCopy()
{
    const QString source = currentTemplateName();
    if (source.isEmpty())
        return false;
    QString name = source;
    for (;;) {
        const QString target = templatePath(name);
        if (templateNameProblem(name).isEmpty() && !QFileInfo::exists(target)) {
            QString error;
            const bool copied = copyTemplateFile(templatePath(source), target, &error);
            if (!copied || !changeTemplateLock(target, false, &error)) {
                // Only the copy made here goes: a file or link of that name that was
                // there first, or that another instance made meanwhile, stays.
                if (copied)
                    QFile::remove(target);
                ui::messageBox(QStringLiteral("The template could not be copied.\n") + error, ui::Buttons::Ok,
                               ui::Icon::Exclamation, QStringLiteral("New Template Name"));
                return false;
            }
            tvTemplates_->addNode(name, {}, tvTemplates_->indexOfKey(QStringLiteral("user")));
            tvTemplates_->selectNode(tvTemplates_->nodeCount());
            return true;
        }
        // A name that is taken, or that would leave the templates folder, is asked for again.
        name = ui::inputBox(QStringLiteral("Please enter root name (no extension) for new template:"),
                            QStringLiteral("New Template Name"));
        if (name.isEmpty())
            return false;
    }
}

void frmMain::mnuTemplateDelete_Click()
{
    const int k = tvTemplates_->selectedIndex();
    const QString name = currentTemplateName();
    const QString file = templatePath(name);
    if (name.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (isProtectedTemplate(file)) {
        ui::messageBox(QStringLiteral("You can not delete the predefined templates."));
        return;
    }
    ui::MessageRequest ask;
    ask.text = QStringLiteral("This will PERMANENTLY delete the '") + name +
               QStringLiteral("' template.  Do you really want to delete this file?");
    ask.buttons = ui::Buttons::YesNo;
    // Saved logs that the user works with (in open windows and the recent files) may
    // use it: they would open and print with another template.
    QStringList files;
    for (const QPointer<frmDocument>& doc : documents_)
        if (doc && !doc->isUntitled())
            files << canonicalPath(doc->boundFile());
    for (const QAction* recent : mnuMRU_)
        if (recent->isVisible() && !recent->text().isEmpty())
            files << canonicalPath(recent->text());
    files.removeDuplicates();
    QStringList users;
    for (const QString& document : files)
        if (const QStringList labels = labelsUsingTemplate(document, name); !labels.isEmpty())
            users << labels.join(QStringLiteral(", ")) + QStringLiteral(" in \"") + document + u'"';
    if (!users.isEmpty()) {
        ask.text += QStringLiteral("\n\nThese saved logs use it and will open with the first template listed "
                                   "instead:\n") +
                    users.join(u'\n');
        ask.icon = ui::Icon::Exclamation;
    }
    if (ui::messageBox(ask) != ui::Answer::Yes)
        return;
    if (!QFile::remove(file)) {
        ui::messageBox(QStringLiteral("The template file \"") + file + QStringLiteral("\" could not be deleted."),
                       ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    tvTemplates_->removeNode(k);
    // The first template, not a group, so that the next print has a template; the
    // window shows it too, so the captions on screen are those the log prints with.
    tvTemplates_->selectNode(tvTemplates_->nodeCount() >= kFirstTemplateNode ? kFirstTemplateNode : 0);
    if (tvTemplates_->nodeCount() >= kFirstTemplateNode)
        tvtemplates_Click();
}

} // namespace stratik
