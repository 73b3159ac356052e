/*
 * Plays the user's part in tests by answering dialog prompts from a script. The answer methods
 * append to one queue shared by all kinds of prompt, so they must be called in the order the
 * prompts will come. Each prompt override turns its request into a Prompt and passes it to take(),
 * which records it and pops the front answer if there is one; the override then converts that into
 * the caller's result. Progress steps bypass both the queue and the prompt record.
 */
#include "ui/ScriptedResponder.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace ui {
namespace {

const char* kindName(Prompt::Kind kind)
{
    switch (kind) {
    case Prompt::Kind::Message: return "message box";
    case Prompt::Kind::Input: return "input box";
    case Prompt::Kind::OpenFile: return "open dialog";
    case Prompt::Kind::SaveFile: return "save dialog";
    case Prompt::Kind::Printer: return "printer dialog";
    case Prompt::Kind::Dialog: return "modal form";
    }
    // Reached only by a value outside the enumerators.
    return "prompt";
}

std::string describe(const Prompt& prompt)
{
    return std::string(kindName(prompt.kind)) + " \"" + prompt.text.toStdString() + "\" (title \""
        + prompt.title.toStdString() + "\")";
}

} // namespace

ScriptedResponder::ScriptedResponder() : previous_(setDialogResponder(this)) {}

ScriptedResponder::~ScriptedResponder()
{
    // Puts back the responder found at construction, so nested instances must be destroyed in
    // reverse order of creation.
    setDialogResponder(previous_);
    if (!queue_.empty())
        ADD_FAILURE() << queue_.size() << " scripted dialog answer(s) were never asked for";
}

void ScriptedResponder::answerMessage(Answer answer) { queue_.emplace_back(answer); }
void ScriptedResponder::answerInput(const QString& text) { queue_.emplace_back(text); }
void ScriptedResponder::answerFile(const QString& path) { queue_.emplace_back(FileAnswer{true, path}); }
void ScriptedResponder::cancelFile() { queue_.emplace_back(FileAnswer{false, {}}); }
void ScriptedResponder::answerPrinter(bool accepted, std::function<void(QPrinter&)> choose)
{
    queue_.emplace_back(PrinterAnswer{accepted, std::move(choose)});
}
void ScriptedResponder::answerDialog(DialogScript script) { queue_.emplace_back(std::move(script)); }

QStringList ScriptedResponder::messageTexts() const
{
    QStringList texts;
    for (const Prompt& prompt : prompts_)
        if (prompt.kind == Prompt::Kind::Message)
            texts << prompt.text;
    return texts;
}

// Pops the next answer into a local: a dialog script may raise nested prompts.
template <class T> std::optional<T> ScriptedResponder::take(const Prompt& prompt)
{
    // Recorded before the queue is looked at, so unscripted prompts appear in prompts() too.
    prompts_.push_back(prompt);
    if (queue_.empty()) {
        ADD_FAILURE() << "unscripted " << describe(prompt);
        return std::nullopt;
    }
    Scripted front = std::move(queue_.front());
    // The answer is used up even when its kind is wrong: with Yes and then "abc" queued, an input
    // box fails the test and gets an empty string, and the next input box gets "abc".
    queue_.pop_front();
    if (auto* answer = std::get_if<T>(&front))
        return std::move(*answer);
    ADD_FAILURE() << "the next scripted answer is for another kind of prompt than the " << describe(prompt);
    return std::nullopt;
}

Answer ScriptedResponder::message(const MessageRequest& request)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::Message;
    prompt.text = request.text;
    prompt.title = request.title;
    prompt.buttons = request.buttons;
    prompt.icon = request.icon;
    prompt.defaultButton = request.defaultButton;
    prompt.systemModal = request.systemModal;
    return take<Answer>(prompt).value_or(Answer::Cancel);
}

QString ScriptedResponder::input(const InputRequest& request)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::Input;
    prompt.text = request.prompt;
    prompt.title = request.title;
    prompt.defaultText = request.defaultText;
    return take<QString>(prompt).value_or(QString());
}

FileResult ScriptedResponder::file(const FileRequest& request, bool save)
{
    Prompt prompt;
    prompt.kind = save ? Prompt::Kind::SaveFile : Prompt::Kind::OpenFile;
    prompt.text = request.title;
    prompt.title = request.title;
    prompt.filter = request.filter;
    prompt.initialDir = request.initialDir;
    prompt.fileName = request.fileName;
    FileResult result;
    if (auto answer = take<FileAnswer>(prompt); answer && answer->accepted) {
        result.accepted = true;
        result.path = answer->path;
        // For "/tmp/a.txt" the last slash is at 4, so the title starts at 5: "a.txt". Without a
        // slash lastIndexOf gives -1, and the whole path is the title.
        result.fileTitle = answer->path.mid(answer->path.lastIndexOf('/') + 1);
    }
    return result;
}

bool ScriptedResponder::printer(QPrinter& printer, const QString& title)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::Printer;
    prompt.text = title;
    prompt.title = title;
    auto answer = take<PrinterAnswer>(prompt);
    if (!answer || !answer->accepted)
        return false;
    // Works directly on the caller's printer, before the caller learns that the dialog was
    // accepted.
    if (answer->choose)
        answer->choose(printer);
    return true;
}

int ScriptedResponder::dialog(QDialog& dialog)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::Dialog;
    prompt.text = dialog.objectName();
    prompt.title = dialog.windowTitle();
    auto script = take<DialogScript>(prompt);
    // Clears any result left from an earlier showing, so a script that neither accepts nor rejects
    // the form yields Rejected.
    dialog.setResult(QDialog::Rejected);
    if (!script)
        return QDialog::Rejected;
    dialog.show();
    (*script)(dialog);
    // A script that accepts or rejects the form has already hidden it.
    if (dialog.isVisible())
        dialog.hide();
    return dialog.result();
}

bool ScriptedResponder::progress(const QString&, const QString& text, int done, int steps)
{
    progress_ << text;
    // With cancelAt_ 3 and 10 steps, done 0 to 2 go on and 3 cancels; with cancelAt_ 12 the first
    // step cancels, since 12 exceeds 10. Unset, it always goes on.
    return !(cancelAt_ && (done >= *cancelAt_ || *cancelAt_ > steps));
}

} // namespace ui
