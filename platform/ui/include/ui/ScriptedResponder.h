#pragma once
// For tests (target platform_ui_testing): installs itself as the dialog responder
// while it lives, records every prompt and answers from a queue in order. A prompt
// with no scripted answer, or whose next answer is of another kind, fails the
// running test and gets the cancelling answer; answers left over at destruction
// fail it too.
#include "ui/DialogResponder.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace ui {

struct Prompt {
    enum class Kind { Message, Input, OpenFile, SaveFile, Printer, Dialog };
    Kind kind = Kind::Message;
    QString text;               // message text, input prompt; dialog: the form's objectName
    QString title;              // as shown (the application title when the caller gave none)
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1;
    bool systemModal = false;
    QString defaultText;        // input box
    QString filter;             // file dialogs
    QString initialDir;
    QString fileName;
};

class ScriptedResponder : public DialogResponder {
public:
    using DialogScript = std::function<void(QDialog&)>;

    ScriptedResponder();
    ~ScriptedResponder() override;
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    void answerMessage(Answer answer);
    void answerInput(const QString& text);          // "" answers like Cancel
    void answerFile(const QString& path);           // an open or save dialog accepting path
    void cancelFile();
    // A printer dialog accepted or cancelled; when accepted, choose (if given) makes
    // the user's choices on the dialog's printer.
    void answerPrinter(bool accepted, std::function<void(QPrinter&)> choose = {});
    // The form is shown (not modally) and script acts on it, e.g. fills boxes and
    // clicks a button; the form is hidden afterwards and its result returned.
    void answerDialog(DialogScript script);

    // Long work is let go on unless told otherwise: it is cancelled at the step that
    // reports done steps done (or at once, when it never reports so many). Progress is
    // not a prompt: it is kept apart, so jobs that happen to run long change no script.
    void cancelProgressAt(int done) { cancelAt_ = done; }
    // The texts of the progress steps reported so far.
    const QStringList& progressTexts() const { return progress_; }

    const std::vector<Prompt>& prompts() const { return prompts_; }
    QStringList messageTexts() const;               // the texts of the message boxes shown
    int pending() const { return static_cast<int>(queue_.size()); }

    Answer message(const MessageRequest& request) override;
    QString input(const InputRequest& request) override;
    FileResult file(const FileRequest& request, bool save) override;
    bool printer(QPrinter& printer, const QString& title) override;
    int dialog(QDialog& dialog) override;
    bool progress(const QString& title, const QString& text, int done, int steps) override;

private:
    struct FileAnswer { bool accepted; QString path; };
    struct PrinterAnswer { bool accepted; std::function<void(QPrinter&)> choose; };
    using Scripted = std::variant<Answer, QString, FileAnswer, PrinterAnswer, DialogScript>;

    template <class T> std::optional<T> take(const Prompt& prompt);

    DialogResponder* previous_;
    std::deque<Scripted> queue_;
    std::vector<Prompt> prompts_;
    std::optional<int> cancelAt_;
    QStringList progress_;
};

} // namespace ui
