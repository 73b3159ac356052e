#pragma once
// Plays the user of the spell-check dialog: at each word where a check waits it
// records what the dialog shows, then runs the next scripted action (a button
// press, typing). Runs from a zero-interval timer while the check waits.
#include "spell/frmSpellCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

struct SpellStop {
    QString word;         // lblCurrentWord
    QString context;      // lblContext
    QString original;     // txtContext
    QString control;      // objectName of the checked control's owner (a combo) or the control
    QString text;         // the checked control's text
    int selStart = -1;
    int selLength = -1;
    QStringList list;     // List1's items
    int listRow = -1;     // List1's selected row
    bool listEnabled = true;
    QString replacement;  // txtWord
};

class SpellDriver : public QObject {
public:
    using Action = std::function<void(stratik::frmSpellCheck&)>;

    SpellDriver()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }

    // Queues an action for the next stop; count repeats it.
    SpellDriver& then(const Action& action, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            actions_.push_back(action);
        return *this;
    }
    SpellDriver& ignore(int count = 1) { return then([](stratik::frmSpellCheck& d) { d.cmdSkip_Click(); }, count); }
    SpellDriver& change(const QString& replacement)
    {
        return then([replacement](stratik::frmSpellCheck& d) {
            d.findChild<QLineEdit*>("txtWord")->setText(replacement);
            d.cmdInsert_Click();
        });
    }
    SpellDriver& stop() { return then([](stratik::frmSpellCheck& d) { d.cmdCancel_Click(); }); }

    const std::vector<SpellStop>& stops() const { return stops_; }
    QStringList words() const
    {
        QStringList out;
        for (const SpellStop& s : stops_)
            out << s.word;
        return out;
    }
    int pending() const { return int(actions_.size()); }

    static stratik::frmSpellCheck* waitingDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<stratik::frmSpellCheck*>(w); d && d->isWaiting() && d->isVisible())
                return d;
        return nullptr;
    }

    static SpellStop snapshot(stratik::frmSpellCheck& d)
    {
        SpellStop s;
        s.word = d.findChild<QLabel*>("lblCurrentWord")->text();
        s.context = d.findChild<QLabel*>("lblContext")->text();
        s.original = d.findChild<QPlainTextEdit*>("txtContext")->toPlainText();
        if (QLineEdit* c = checkedControl(d)) {
            QWidget* owner = c->parentWidget() && !c->parentWidget()->isWindow() ? c->parentWidget() : c;
            s.control = qobject_cast<QComboBox*>(owner) ? owner->objectName() : c->objectName();
            s.text = c->text();
            s.selStart = c->hasSelectedText() ? c->selectionStart() : c->cursorPosition();
            s.selLength = int(c->selectedText().size());
        }
        auto* list = d.findChild<QListWidget*>("List1");
        for (int i = 0; i < list->count(); ++i)
            s.list << list->item(i)->text();
        s.listRow = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
        s.listEnabled = list->isEnabled();
        s.replacement = d.findChild<QLineEdit*>("txtWord")->text();
        return s;
    }

    // The box showing the word asked about: the one of the dialog's window that
    // has a selection.
    static QLineEdit* checkedControl(stratik::frmSpellCheck& d)
    {
        if (!d.parentWidget())
            return nullptr;
        for (QLineEdit* edit : d.parentWidget()->findChildren<QLineEdit*>())
            if (edit->window() != &d && edit->hasSelectedText())
                return edit;
        return nullptr;
    }

private:
    void tick()
    {
        stratik::frmSpellCheck* d = waitingDialog();
        if (!d)
            return;
        stops_.push_back(snapshot(*d));
        if (actions_.empty()) {
            ADD_FAILURE() << "unscripted stop at \"" << stops_.back().word.toStdString() << "\"";
            d->cmdCancel_Click();
            return;
        }
        const Action action = actions_.front();
        actions_.pop_front();
        action(*d);
    }

    QTimer timer_;
    std::deque<Action> actions_;
    std::vector<SpellStop> stops_;
};
