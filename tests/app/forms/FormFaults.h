#pragma once
// What a person would see wrong in a form at the size it has: a visible control
// (partly) outside its window, two visible controls over one another, a caption,
// label or button text wider than its control, tabs behind scroll arrows, and a
// mnemonic that two controls share. One line per fault.
#include <QString>
#include <QStringList>

class QWidget;

// exempt: controls placed so by design, by name ("A over B" for a pair, or a
// control that scrolls under its window's edges).
QStringList formFaults(QWidget* form, const QStringList& exempt = {});

// The same on every tab of every tab strip of the form (each shown in turn).
QStringList formFaultsOnEveryTab(QWidget* form, const QStringList& exempt = {});

// Keeps a picture of the form as tests/screenshots/forms/<name>.png.
void keepPicture(QWidget* form, const QString& name);
