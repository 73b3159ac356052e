// The template tree of the main window and the commands of "Template Utilities".
#include "main/frmMain.h"

#include "core/TemplateState.h"
#include "core/WholeFile.h"
#include "core/XmlNode.h"
#include "main/Startup.h"
#include "document/WindowLog.h"
#include "document/LogFile.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "print/TemplateChecks.h"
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

// False when the template was refused (and the user told why). kept is the file as
// the last apply read it: the start and every click apply the template more than
// once, and only a changed file is checked and parsed again.
bool applyTemplate(const QString& name, KeptTemplateRead& kept)
{
    const TemplateFile read = readTemplateFile(templatePath(name), kept);
    // A template that is damaged, or cut short, would be read as far as it goes: a
    // log without its columns.
    if (!read.problem.isEmpty()) {
        ui::messageBox(read.problem + QStringLiteral(" It was not applied."), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Template"));
        return false;
    }
    // Read once for both legends.
    if (read.loaded) {
        buildSamplerLegend(read.root, activeHeaderCaptions(), currentTemplate());
        buildMaterialLegend(read.root, currentTemplate());
    }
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
        return applyTemplate(name, keptTemplateRead_);
    tvTemplates_->selectNode(kFirstTemplateNode);
    return true;
}

void frmMain::tvtemplates_Click()
{
    // A refused template is refused once per click; the window then keeps a template
    // it can use: the first listed, else the one applied before.
    const QString chosen = currentTemplateName();
    bool applied = clickedTemplate();
    if (!applied) {
        const QStringList nodes = templateNodeTexts();
        QString first;
        for (int k = kFirstTemplateNode - 1; k < nodes.size() && first.isEmpty(); ++k)
            if (!nodes[k].isEmpty() && nodes[k] != chosen)
                first = nodes[k];
        for (const QString& fallback : {first, appliedTemplate_}) {
            const int k = int(nodes.lastIndexOf(fallback));
            if (fallback.isEmpty() || fallback == chosen || k < kFirstTemplateNode - 1)
                continue;
            tvTemplates_->selectNode(k + 1);
            applied = clickedTemplate();
            break;
        }
    }
    soilClassesBeforeTemplate() = currentTemplate().soilClasses;
    const QString name = currentTemplateName();
    if (applied && !name.isEmpty())
        applyTemplate(name, keptTemplateRead_);
    appliedTemplate_ = applied ? name : QString();
    if (activeDocument && applied && !name.isEmpty())
        activeDocument->setTemplateName(name);
}

void frmMain::tvTemplates_UserClick() { chooseSelectedTemplate(); }

void frmMain::chooseSelectedTemplate()
{
    // The log is saved with the template the user chooses: choosing another than
    // the one its file names changes the log.
    const QString chosen = currentTemplateName();
    // What the log would be saved with before the choice (applying it renames the
    // window's template).
    const QString before = activeDocument ? activeDocument->templateToWrite() : QString();
    tvtemplates_Click();
    frmDocument* doc = activeDocument;
    if (!doc || chosen.isEmpty() || appliedTemplate_ != chosen)
        return;  // a group node, or a template refused
    doc->setFileTemplate(std::nullopt);
    if (before != chosen)
        doc->modified(true);
}

void frmMain::showTemplateOf(frmDocument* doc)
{
    // The tree shows the template of the window that is active, and every command
    // uses it. One deleted meanwhile gives way to the first template listed; the
    // window's file keeps naming its own until the user chooses one.
    const QString name = doc->templateName();
    const int k = name.isEmpty() ? -1 : int(templateNodeTexts().lastIndexOf(name));
    if (k >= kFirstTemplateNode - 1) {
        if (appliedTemplate_ == name && currentTemplateName() == name)
            return;
        tvTemplates_->selectNode(k + 1);
    } else if (!name.isEmpty()) {
        if (!doc->fileTemplate())
            doc->setFileTemplate(name);
        tvTemplates_->selectNode(kFirstTemplateNode);
    }
    tvtemplates_Click();
}

void frmMain::tvTemplates_MouseUp(int button, int shift)
{
    if (button != 2)
        return;  // a left click is tvTemplates_UserClick
    // A right click only opens the menu: the template applied stays the current one.
    if (const int k = int(templateNodeTexts().lastIndexOf(appliedTemplate_)); k >= kFirstTemplateNode - 1)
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
        // The log goes on with the copy it is to be edited as.
        chooseSelectedTemplate();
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
    for (bool first = true;; first = false) {
        const QString target = templatePath(name);
        QString problem = templateNameProblem(name);
        if (problem.isEmpty() && (QFileInfo::exists(target) || QFileInfo(target).isSymLink()))
            problem = QStringLiteral("A template named \"%1\" exists already.").arg(name);
        if (problem.isEmpty()) {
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
        // The template's own name is only the starting point: a name typed that
        // cannot be used is asked for again, saying why.
        if (!first)
            ui::messageBox(problem + QStringLiteral(" Please enter another name."), ui::Buttons::Ok,
                           ui::Icon::Exclamation, QStringLiteral("New Template Name"));
        name = ui::inputBox(QStringLiteral("Please enter root name (no extension) for new template:"),
                            QStringLiteral("New Template Name"));
        if (name.isEmpty())
            return false;
    }
}

void frmMain::mnuTemplateCopy_Click()
{
    if (templateCopy())
        chooseSelectedTemplate();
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
        if (recent->isVisible() && !recentFile(recent).isEmpty())
            files << canonicalPath(recentFile(recent));
    files.removeDuplicates();
    QStringList users;
    for (const QString& document : files)
        if (const QStringList labels = labelsUsingTemplate(document, name); !labels.isEmpty())
            users << labels.join(QStringLiteral(", ")) + QStringLiteral(" in \"") + document + u'"';
    const QStringList nodes = templateNodeTexts();
    const QString firstListed = nodes.value(kFirstTemplateNode - 1) == name ? nodes.value(kFirstTemplateNode)
                                                                          : nodes.value(kFirstTemplateNode - 1);
    if (!users.isEmpty()) {
        ask.text += QStringLiteral("\n\nThese saved logs use it and will open with ") +
                    (firstListed.isEmpty() ? QStringLiteral("no template") : u'"' + firstListed + u'"') +
                    QStringLiteral(", the first template listed, instead:\n") + users.join(u'\n');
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
    // Every window that used it takes the first template listed, the same that its
    // file will open with; each file keeps naming the deleted one until the user
    // chooses another, so nothing is marked modified.
    for (const QPointer<frmDocument>& doc : documents_) {
        if (!doc || doc->templateName() != name)
            continue;
        if (!doc->fileTemplate())
            doc->setFileTemplate(name);
        doc->setTemplateName(firstListed);
    }
    tvTemplates_->selectNode(tvTemplates_->nodeCount() >= kFirstTemplateNode ? kFirstTemplateNode : 0);
    if (tvTemplates_->nodeCount() >= kFirstTemplateNode)
        tvtemplates_Click();
}

} // namespace stratik
