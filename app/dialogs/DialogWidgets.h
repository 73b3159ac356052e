#pragma once
// Small helpers the dialogs build their controls with: every control carries its
// name as objectName, an element of a control array "name(i)".
#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace stratik::dialogs {

inline QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

template <class T>
T* make(QWidget* parent, const QString& name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    return w;
}

template <class T>
T* make(QWidget* parent, const QString& name, const QString& caption)
{
    auto* w = make<T>(parent, name);
    w->setText(caption);
    return w;
}

} // namespace stratik::dialogs
