#pragma once
// "Hammer Data": weight, drop and hammer type ("140 lb, 30 in drop, rope & cathead"),
// or a free text. OK or the title bar's Close end it.
#include "core/Units.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace stratik {

class frmHammer : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog on text; the text built by OK, or text when closed otherwise.
    static QString returnHammerString(const QString& text, const UnitWords& units, QWidget* parent = nullptr);
    // The same in feet, inches and pounds.
    static QString returnHammerString(const QString& text, QWidget* parent = nullptr)
    {
        return returnHammerString(text, unitWordsFor(kImperialUnits, kImperialUnits), parent);
    }

    // units: those the log's numbers are typed in, which the dialog's captions and texts name.
    explicit frmHammer(QWidget* parent = nullptr,
        const UnitWords& units = unitWordsFor(kImperialUnits, kImperialUnits));
    void fill(const QString& text);
    QString resultText() const { return result_; }

    void optHammerEntry_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbHammerData_Click();

private:
    const UnitWords units_;
    QString result_;
    QStringList filled_;  // the controls as fill() left them
    QLineEdit* txtWeight_;
    QLineEdit* txtDrop_;
    QComboBox* cmbHammerData_;
    QLineEdit* txtHammer_;
    std::array<QRadioButton*, 2> optHammerEntry_{};
};

} // namespace stratik
