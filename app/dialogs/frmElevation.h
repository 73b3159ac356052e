#pragma once
// "Surface Elevation": the elevation number and its datum, picked from an editable
// type list, as one header text ("12.5 feet MSL").
#include "core/Units.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace stratik {

class frmElevation : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog on text; the text built by OK, or text when cancelled or closed.
    static QString returnElevationString(const QString& text, const UnitWords& units, QWidget* parent = nullptr);
    // The same in feet, inches and pounds.
    static QString returnElevationString(const QString& text, QWidget* parent = nullptr)
    {
        return returnElevationString(text, unitWordsFor(kImperialUnits, kImperialUnits), parent);
    }

    // units: those the log's numbers are typed in, which the dialog's captions and texts name.
    explicit frmElevation(QWidget* parent = nullptr,
        const UnitWords& units = unitWordsFor(kImperialUnits, kImperialUnits));
    void fill(const QString& text);
    QString resultText() const { return result_; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void comboElevType_Click();

private:
    const UnitWords units_;
    QString result_;
    QStringList filled_;  // the controls as fill() left them
    QLineEdit* txtElevation_;
    QComboBox* comboElevType_;
};

} // namespace stratik
