/*
 * Answers the requests for message boxes, typed input, files, printers and forms without opening a
 * window. Each override hands its title and a text to tell, which writes one line to standard
 * error and to the error log, and then returns a fixed answer at once, so the calling code carries
 * on without waiting.
 */
#include "core/HeadlessResponder.h"

#include "core/modErrorHandler.h"

#include <QDialog>
#include <QGuiApplication>
#include <cstdio>

namespace stratik {
namespace {

void tell(const QString& title, const QString& text)
{
    // An empty title drops the ": " as well: "Save" and "disk full" give "Save: disk full", no
    // title gives "disk full".
    const QString line = (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + text;
    std::fprintf(stderr, "stratik: %s\n", qPrintable(line));
    std::fflush(stderr);
    logComponentError(QStringLiteral("Stratik.main (no display)"), line);
}

} // namespace

ui::Answer HeadlessResponder::message(const ui::MessageRequest& request)
{
    tell(request.title, request.text);
    // The answer has to be a button the box offers: a Yes/No box has no Cancel, so it gets No.
    switch (request.buttons) {
    case ui::Buttons::Ok:
        return ui::Answer::Ok;
    case ui::Buttons::YesNo:
        return ui::Answer::No;
    case ui::Buttons::AbortRetryIgnore:
        return ui::Answer::Abort;
    default:
        return ui::Answer::Cancel;
    }
}

QString HeadlessResponder::input(const ui::InputRequest& request)
{
    tell(request.title, request.prompt);
    return {};
}

ui::FileResult HeadlessResponder::file(const ui::FileRequest& request, bool)
{
    tell(request.title, QStringLiteral("no file can be chosen without a display"));
    return {};
}

bool HeadlessResponder::printer(QPrinter&, const QString& title)
{
    tell(title, QStringLiteral("no printer can be chosen without a display"));
    return false;
}

int HeadlessResponder::dialog(QDialog& dialog)
{
    tell(dialog.windowTitle(), QStringLiteral("this form cannot be shown without a display"));
    return QDialog::Rejected;
}

bool runningWithoutDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace stratik
