#pragma once
// What a person would see wrong in a form at the size it has: a visible control
// (partly) outside its window, two visible controls over one another, a caption,
// label or button text wider than its control, tabs behind scroll arrows, and a
// mnemonic that two controls share. One line per fault.
#include <QString>
#include <QStringList>

class QWidget;

QStringList formFaults(QWidget* form);

// The same on every tab of every tab strip of the form (each shown in turn).
QStringList formFaultsOnEveryTab(QWidget* form);

// Keeps a picture of the form as tests/screenshots/forms/<name>.png.
void keepPicture(QWidget* form, const QString& name);
