#pragma once
// Stands in for the screen when the program runs without a display (the
// "offscreen" or "minimal" platform): every message goes to standard error and
// Log.txt instead of a box that nobody could answer, and every question gets
// the answer of a box closed without a choice.
#include <ui/DialogResponder.h>

namespace stratik {

class HeadlessResponder : public ui::DialogResponder {
public:
    ui::Answer message(const ui::MessageRequest& request) override;
    QString input(const ui::InputRequest& request) override;
    ui::FileResult file(const ui::FileRequest& request, bool save) override;
    bool printer(QPrinter& printer, const QString& title) override;
    int dialog(QDialog& dialog) override;
};

// True when the application runs on a platform that shows nothing.
bool runningWithoutDisplay();

} // namespace stratik
