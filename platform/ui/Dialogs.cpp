/*
 * Each dialog function first asks dialogResponder() whether something is installed to answer in
 * place of the user, and builds a Qt dialog only when nothing is. Before blocking, the functions
 * pass through canShowRealDialog, which ends the process if an application runs on a platform
 * without a display; progress steps check the platform themselves and carry on. The responder and
 * the title live as dynamic properties of the application object, with plain variables standing in
 * before one exists. Requests use this module's own enums and '|'-separated filters, translated to
 * Qt's just before a real dialog is built.
 */
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ui {
namespace {

// The responder and the title are kept on the application object, so every copy of
// this static library (the program and each component library) shares them.
constexpr const char* kResponderProperty = "stratik.ui.responder";
constexpr const char* kTitleProperty = "stratik.ui.title";
DialogResponder* fallbackResponder = nullptr; // only before an application object exists
QString fallbackTitle;

// Used for message, input and progress titles, before a responder sees them; file and printer
// titles are passed on as given.
QString resolvedTitle(const QString& title)
{
    return title.isEmpty() ? applicationTitle() : title;
}

// A real modal dialog on a headless test platform would wait forever: stop loudly instead.
bool canShowRealDialog(const char* what, const QString& text)
{
    const QString platform = QGuiApplication::platformName();
    // Without an application object the platform test cannot help: the call falls through, prints
    // the message and returns false.
    if (qApp && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        return true;
    std::fprintf(stderr, "dialog service: a real %s \"%s\" would block without a display and no responder is installed\n",
                 what, qPrintable(text));
    // With an application running on a headless platform the process ends here, so false reaches
    // callers only when there is no application object. They then return the answer of a dismissed
    // dialog.
    if (qApp)
        std::abort();
    return false;
}

// Null when no window of the application is active; the dialog then opens without a parent.
QWidget* dialogParent() { return QApplication::activeWindow(); }

// The order matters: defaultButton counts along this row, and closedAnswer falls back to its last
// entry.
std::vector<QMessageBox::StandardButton> buttonRow(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {QMessageBox::Ok};
    case Buttons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case Buttons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    // Reached only by a value outside the enum; it also keeps the row non-empty, which
    // closedAnswer and messageBox rely on when they index it.
    return {QMessageBox::Ok};
}

Answer toAnswer(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Cancel lands here too, together with any button that buttonRow never offers.
    default: return Answer::Cancel;
    }
}

// The answer when a box is closed without a choice: Cancel where offered, else the last button.
Answer closedAnswer(Buttons buttons)
{
    const auto row = buttonRow(buttons);
    for (auto button : row)
        if (button == QMessageBox::Cancel)
            return Answer::Cancel;
    // So YesNo gives No, AbortRetryIgnore gives Ignore, and a lone Ok gives Ok.
    return toAnswer(row.back());
}

QMessageBox::Icon toQtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Directory "/data" and name "a.txt" give "/data/a.txt"; with one part empty the other is used
// alone, and with both empty the result is empty.
QString startPath(const FileRequest& request)
{
    if (request.fileName.isEmpty())
        return request.initialDir;
    if (request.initialDir.isEmpty())
        return request.fileName;
    return request.initialDir + '/' + request.fileName;
}

FileResult fileDialog(const FileRequest& request, bool save)
{
    // The responder gets the request untouched, its filter still in the '|' form.
    if (auto* responder = dialogResponder())
        return responder->file(request, save);
    FileResult result;
    if (!canShowRealDialog(save ? "save dialog" : "open dialog", request.title))
        return result;
    const QString path = save
        ? QFileDialog::getSaveFileName(dialogParent(), request.title, startPath(request), qtFileFilter(request.filter))
        : QFileDialog::getOpenFileName(dialogParent(), request.title, startPath(request), qtFileFilter(request.filter));
    // Qt returns an empty path on cancel, so the result goes back in its default state.
    if (path.isEmpty())
        return result;
    result.accepted = true;
    result.path = path;
    result.fileTitle = QFileInfo(path).fileName();
    return result;
}

} // namespace

// Returns the responder that was in force, so a caller can put it back later. Only the pointer is
// stored and nothing here deletes it, so it must outlive its installation.
DialogResponder* setDialogResponder(DialogResponder* responder)
{
    DialogResponder* previous = dialogResponder();
    if (qApp)
        qApp->setProperty(kResponderProperty, QVariant::fromValue(reinterpret_cast<quintptr>(responder)));
    else
        fallbackResponder = responder;
    return previous;
}

DialogResponder* dialogResponder()
{
    if (!qApp)
        return fallbackResponder;
    // A stored null is still a valid variant: clearing the responder while the application exists
    // yields null, not the fallback. The fallback counts only until the property is first set.
    const QVariant stored = qApp->property(kResponderProperty);
    return stored.isValid() ? reinterpret_cast<DialogResponder*>(stored.value<quintptr>()) : fallbackResponder;
}

void setApplicationTitle(const QString& title)
{
    if (qApp)
        qApp->setProperty(kTitleProperty, title);
    fallbackTitle = title;
}

QString applicationTitle()
{
    if (qApp) {
        const QVariant stored = qApp->property(kTitleProperty);
        if (stored.isValid())
            return stored.toString();
        return QCoreApplication::applicationName();
    }
    return fallbackTitle;
}

Answer messageBox(const MessageRequest& request)
{
    // Works on a copy, so the responder and the real box both see the resolved title.
    MessageRequest resolved = request;
    resolved.title = resolvedTitle(request.title);
    if (auto* responder = dialogResponder())
        return responder->message(resolved);
    if (!canShowRealDialog("message box", resolved.text))
        return closedAnswer(resolved.buttons);

    QMessageBox box(toQtIcon(resolved.icon), resolved.title, resolved.text, QMessageBox::NoButton, dialogParent());
    const auto row = buttonRow(resolved.buttons);
    for (auto button : row)
        box.addButton(button);
    // defaultButton counts from 1: with YesNoCancel, 2 gives index 1, which is No. Zero, negative
    // or too large values choose the first button. The buttons must already be in the box for this
    // to take effect.
    const int defaultIndex = resolved.defaultButton - 1;
    box.setDefaultButton(row[defaultIndex >= 0 && defaultIndex < int(row.size()) ? defaultIndex : 0]);
    // Set before exec, because changing window flags on a visible widget hides it.
    if (resolved.systemModal) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    box.exec();
    auto* clicked = box.clickedButton();
    if (!clicked)
        return closedAnswer(resolved.buttons);
    const auto chosen = box.standardButton(clicked);
    return chosen == QMessageBox::NoButton ? closedAnswer(resolved.buttons) : toAnswer(chosen);
}

Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    MessageRequest request;
    request.text = text;
    request.title = title;
    request.buttons = buttons;
    request.icon = icon;
    return messageBox(request);
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const InputRequest request{prompt, resolvedTitle(title), defaultText};
    if (auto* responder = dialogResponder())
        return responder->input(request);
    if (!canShowRealDialog("input box", prompt))
        return QString();
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), request.title, prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    // Cancel gives a null string, so a caller testing isEmpty() cannot tell it from an empty text
    // that was accepted.
    return ok ? text : QString();
}

FileResult openFileDialog(const FileRequest& request) { return fileDialog(request, false); }

FileResult saveFileDialog(const FileRequest& request) { return fileDialog(request, true); }

bool printerDialog(QPrinter& printer, const QString& title)
{
    if (auto* responder = dialogResponder())
        return responder->printer(printer, title);
    if (!canShowRealDialog("printer dialog", title))
        return false;
    // Format and file name are read before the dialog is given the printer, so the steps below go
    // by the caller's settings.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString file = printer.outputFileName();
    QPrintDialog dialog(&printer, dialogParent());
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // Qt's dialog opens on the printer's name or the default printer, never on a file:
    // a printer set to a PDF file opens on "Print to File (PDF)", the list's last entry,
    // which the dialog adds when it is shown.
    if (toFile) {
        dialog.setWindowModality(Qt::ApplicationModal);  // as exec would show it
        dialog.show();
        // These are object names inside Qt's own dialog; where it has no such children, the
        // lookups give null and the preselection is skipped.
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (printers && printers->count() > 0)
            printers->setCurrentIndex(printers->count() - 1);
        // Set after the entry is chosen, so the caller's file name replaces whatever that switch
        // puts in the field.
        if (name && !file.isEmpty())
            name->setText(file);
    }
    return dialog.exec() == QDialog::Accepted;
}

int execDialog(QDialog& dialog)
{
    if (auto* responder = dialogResponder())
        return responder->dialog(dialog);
    // The object name serves only the diagnostic text.
    if (!canShowRealDialog("modal form", dialog.objectName()))
        return QDialog::Rejected;
    return dialog.exec();
}

// Turns "Text|*.txt;*.log|All|*.*" into "Text (*.txt *.log);;All (*.*)". Parts are read in pairs,
// so a last description without patterns is dropped, as is a pair whose patterns are empty.
QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ').trimmed();
        if (patterns.isEmpty())
            continue;
        // Descriptions often carry their patterns already: "Stratik Files (*.stk)".
        const QString suffix = '(' + patterns + ')';
        if (description.endsWith(suffix))
            entries << description;
        else if (description.isEmpty())
            entries << suffix;
        else
            entries << description + ' ' + suffix;
    }
    return entries.join(QStringLiteral(";;"));
}

struct ProgressWindow::Window {
    QString title;
    int steps = 0;
    int delayMs = 0;
    QElapsedTimer clock;
    QPointer<QProgressDialog> dialog;  // the application may go before the work ends
    bool cancelled = false;
};

ProgressWindow::ProgressWindow(const QString& title, int steps, int delayMs)
    : window_(std::make_unique<Window>())
{
    window_->title = resolvedTitle(title);
    window_->steps = steps;
    window_->delayMs = delayMs;
    // The delay counts from construction, not from the first step.
    window_->clock.start();
}

// The pointer is null if no dialog was opened or Qt already destroyed it with its parent; deleting
// null does nothing.
ProgressWindow::~ProgressWindow() { delete window_->dialog.data(); }

bool ProgressWindow::step(int done, const QString& text)
{
    Window& w = *window_;
    if (DialogResponder* responder = dialogResponder()) {
        // Cancellation sticks: once the responder has returned false it is not asked again, and
        // later steps keep returning false.
        w.cancelled = w.cancelled || !responder->progress(w.title, text, done, w.steps);
        return !w.cancelled;
    }
    // Work that ends within delayMs never opens a dialog: with 500, a step at 100 ms just returns
    // true.
    if (w.cancelled || !qApp || w.clock.elapsed() < w.delayMs)
        return !w.cancelled;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return true;  // nobody could press Cancel
    if (!w.dialog) {
        w.dialog = new QProgressDialog(text, QObject::tr("Cancel"), 0, w.steps, dialogParent());
        w.dialog->setWindowTitle(w.title);
        w.dialog->setWindowModality(Qt::ApplicationModal);
        // The waiting was done by the clock above, so Qt must not add its own delay.
        w.dialog->setMinimumDuration(0);
        // Without these two, reaching the total would hide and reset the dialog; it stays until
        // the destructor.
        w.dialog->setAutoClose(false);
        w.dialog->setAutoReset(false);
    }
    w.dialog->setLabelText(text);
    w.dialog->setValue(done);  // a modal progress dialog lets the events run here
    QCoreApplication::processEvents();
    // Events ran just above and may have destroyed the dialog, so the pointer is tested again; a
    // vanished dialog counts as cancelled.
    w.cancelled = !w.dialog || w.dialog->wasCanceled();
    return !w.cancelled;
}

} // namespace ui
