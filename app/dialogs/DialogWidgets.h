#pragma once
// Small helpers the dialogs build their controls with: every control carries its
// name as objectName, an element of a control array "name(i)".
#include "core/FormUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QString>
#include <QWidget>

namespace stratik::dialogs {

// A box of plain text where Tab moves on to the next control.
inline QTextEdit* plainTextBox(QWidget* parent, const QString& name)
{
    auto* box = make<QTextEdit>(parent, name);
    box->setAcceptRichText(false);
    box->setTabChangesFocus(true);
    return box;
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

} // namespace stratik::dialogs
