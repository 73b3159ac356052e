#pragma once
// A dialog responder for tests that type many values: every message box is
// answered OK and its text kept (none has to be scripted ahead), and each form is
// shown and handed to a script.
#include <ui/DialogResponder.h>

#include <QDialog>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

// Answers every message with OK and keeps its text; plays a script on each form.
class OkResponder : public ui::DialogResponder {
public:
    OkResponder() : previous_(ui::setDialogResponder(this)) {}
    ~OkResponder() override { ui::setDialogResponder(previous_); }
    OkResponder(const OkResponder&) = delete;
    OkResponder& operator=(const OkResponder&) = delete;

    ui::Answer message(const ui::MessageRequest& request) override
    {
        messages << request.text;
        return ui::Answer::Ok;
    }
    QString input(const ui::InputRequest&) override
    {
        ADD_FAILURE() << "an input box";
        return {};
    }
    ui::FileResult file(const ui::FileRequest&, bool) override
    {
        ADD_FAILURE() << "a file dialog";
        return {};
    }
    bool printer(QPrinter&, const QString&) override { return false; }
    int dialog(QDialog& dialog) override
    {
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (script)
            script(dialog);
        if (dialog.isVisible())
            dialog.hide();
        return dialog.result();
    }

    std::function<void(QDialog&)> script;
    QStringList messages;

private:
    ui::DialogResponder* previous_;
};

