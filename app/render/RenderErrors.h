#pragma once
// How the renderers and the print job report a failure to the central error routine.
#include <QString>

#include <exception>

namespace stratik {

// The files a report attaches: the active document window's caption, ";", and the
// current template's path (program folder, "/templates/", name, ".tpl").
QString errorAttachments();

// Reports error to the central error routine with source (for example
// "Stratik.general.printwrap") and the attachments above; returns to the caller,
// which goes on with its next step.
void reportRenderError(const QString& source, const std::exception& error);
void reportRenderError(const QString& source, const QString& description);

// Runs step; a failure inside it is reported with source, and the caller goes on
// with its next step, so one bad value costs only its own element.
template <typename Step>
void reportingFailures(const QString& source, Step step)
{
    try {
        step();
    } catch (const std::exception& e) {
        reportRenderError(source, e);
    }
}

} // namespace stratik
