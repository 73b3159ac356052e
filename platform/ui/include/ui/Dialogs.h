#pragma once
// The one service through which the program shows message boxes, input boxes,
// file dialogs, the printer dialog and its own modal forms. With a responder
// installed (see DialogResponder.h) every prompt goes to it instead of the screen.
#include <QString>

#include <memory>

class QDialog;
class QPrinter;

namespace ui {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok = 1, Cancel, Abort, Retry, Ignore, Yes, No };

struct MessageRequest {
    QString text;
    QString title;              // empty: the application title
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1;      // 1 to 3, counted from the left
    bool systemModal = false;
};

struct InputRequest {
    QString prompt;
    QString title;              // empty: the application title
    QString defaultText;
};

struct FileRequest {
    QString title;
    QString filter;             // "Description|pattern|Description|pattern..."
    QString initialDir;
    QString fileName;           // proposed file name, may be empty
};

struct FileResult {
    bool accepted = false;      // false when the user cancelled
    QString path;               // the chosen file's full path ("" on cancel)
    QString fileTitle;          // its name without the folder ("" on cancel)
};

// Shows a message box; returns the button the user chose (Cancel, or No for
// Yes/No, when the box was closed without a choice).
Answer messageBox(const MessageRequest& request);
Answer messageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                  const QString& title = {});

// Asks for a line of text; returns what was typed, "" on Cancel.
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// Asks for an existing file to open / a file name to save to; cancel is reported as such.
FileResult openFileDialog(const FileRequest& request);
FileResult saveFileDialog(const FileRequest& request);

// Lets the user choose and set up a printer; returns true when accepted. printer stays the caller's.
bool printerDialog(QPrinter& printer, const QString& title = {});

// Shows a form of the program modally; returns its result (QDialog::Accepted or Rejected).
int execDialog(QDialog& dialog);

// Long work shown with its progress. Nothing shows until the work has run for delayMs;
// then a modal window shows the latest step's text, a bar and Cancel. step() lets the
// window's events run, the one place where they do: whatever those events could delete
// (a window, its controls) the caller must guard across it (QPointer). With a responder
// installed, every step goes to it instead, whatever the time.
class ProgressWindow {
public:
    ProgressWindow(const QString& title, int steps, int delayMs = 2000);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
    // Reports that done of the steps are done and the next is text; false once the user
    // has asked to cancel.
    bool step(int done, const QString& text);

private:
    struct Window;
    std::unique_ptr<Window> window_;
};

// The title of message and input boxes that give none ("Stratik" once start-up ran).
void setApplicationTitle(const QString& title);
QString applicationTitle();

// "Description|pattern|..." (patterns separated by ";") as a Qt name filter list.
QString qtFileFilter(const QString& filter);

} // namespace ui
