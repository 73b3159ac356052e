#pragma once
// Replaces the screen for every prompt of the dialog service (tests install one).
#include "ui/Dialogs.h"

namespace ui {

class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual Answer message(const MessageRequest& request) = 0;  // title already resolved
    virtual QString input(const InputRequest& request) = 0;     // title already resolved
    virtual FileResult file(const FileRequest& request, bool save) = 0;
    virtual bool printer(QPrinter& printer, const QString& title) = 0;
    virtual int dialog(QDialog& dialog) = 0;
    // A step of long work (ProgressWindow::step); false asks to cancel. Going on by default.
    virtual bool progress(const QString& title, const QString& text, int done, int steps)
    {
        (void)title, (void)text, (void)done, (void)steps;
        return true;
    }
};

// Installs responder for the whole process (nullptr: real dialogs again); returns the previous one.
// The caller keeps ownership.
DialogResponder* setDialogResponder(DialogResponder* responder);
DialogResponder* dialogResponder();

} // namespace ui
