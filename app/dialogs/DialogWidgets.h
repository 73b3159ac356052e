#pragma once
// Small helpers the dialogs build their controls with: every control carries its
// name as objectName, an element of a control array "name(i)".
#include "core/FormUtils.h"

#include <ui/Dialogs.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <limits>

namespace stratik::dialogs {

// A box of plain text where Tab moves on to the next control.
inline QTextEdit* plainTextBox(QWidget* parent, const QString& name)
{
    auto* box = make<QTextEdit>(parent, name);
    box->setAcceptRichText(false);
    box->setTabChangesFocus(true);
    return box;
}

// The text of a box of several lines as it is stored: every line break in it (Enter,
// Shift+Enter, or a CR, LF or CR LF it was filled with) as CR LF, no-break spaces kept.
inline QString storedText(const QTextEdit* box)
{
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

// Lifts the 32,767-character limit of every one-line box of dialog, those of its
// editable combo boxes included: no box cuts what it was given.
inline void liftLengthLimits(QWidget* dialog)
{
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        box->setMaxLength(std::numeric_limits<int>::max());
}

// What the user can change in dialog: the text of every one-line box (those of its
// combo boxes included) and the state of every check box and option button. A
// dialog compares it before and after to tell an untouched OK.
inline QStringList controlState(const QWidget* dialog)
{
    QStringList state;
    for (const QLineEdit* box : dialog->findChildren<QLineEdit*>())
        state << box->text();
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isCheckable())
            state << QString::number(button->isChecked());
    return state;
}

// The row "Font Size Override" with its editable combo box comboFontSize, made in combo.
inline QHBoxLayout* fontSizeRow(QWidget* parent, QComboBox*& combo)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Font Size Override"), parent));
    combo = make<QComboBox>(parent, QStringLiteral("comboFontSize"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    row->addWidget(combo);
    return row;
}

// OK of a header dialog that opened on a text and would now give back an empty one:
// asks before the text is emptied (field names it). True to go on; false when the user
// keeps the text, and the dialog stays open.
inline bool mayEmpty(const QString& before, const QString& after, const QString& field)
{
    if (after.trimmed().isEmpty() == false || before.trimmed().isEmpty())
        return true;
    ui::MessageRequest ask;
    ask.text = QStringLiteral("OK would empty \"") + field + QStringLiteral("\", which holds \"") + before +
               QStringLiteral("\".\n\nEmpty it?");
    ask.buttons = ui::Buttons::YesNo;
    ask.icon = ui::Icon::Question;
    ask.defaultButton = 2;
    return ui::messageBox(ask) == ui::Answer::Yes;
}

} // namespace stratik::dialogs
