/*
 * Gathers what a failure report needs, the program name and the attachments as they stand at that
 * moment, into one reportError call, which both overloads end in.
 */
#include "render/RenderErrors.h"

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/modErrorHandler.h"

namespace stratik {

QString errorAttachments()
{
    // Without a main window both names stay empty, so reporting still works.
    const QString caption = mainForm ? mainForm->activeDocumentCaption() : QString();
    const QString templateName = mainForm ? mainForm->currentTemplateName() : QString();
    return caption + u';' + programFolder() + QStringLiteral("/templates/") + templateName + QStringLiteral(".tpl");
}

void reportRenderError(const QString& source, const QString& description)
{
    reportError(programName(), 0, description, source, 0, errorAttachments());
}

void reportRenderError(const QString& source, const std::exception& error)
{
    reportRenderError(source, QString::fromLocal8Bit(error.what()));
}

} // namespace stratik
