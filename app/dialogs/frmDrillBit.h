#pragma once
// "Drill Bit Data": bit size and type ("6 inch tricone bit"), or a free text.
// OK or the title bar's Close end it.
#include "core/Units.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace stratik {

class frmDrillBit : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog on text; the text built by OK, or text when closed otherwise.
    static QString returnDrillBitString(const QString& text, const UnitWords& units, QWidget* parent = nullptr);
    // The same in feet, inches and pounds.
    static QString returnDrillBitString(const QString& text, QWidget* parent = nullptr)
    {
        return returnDrillBitString(text, unitWordsFor(kImperialUnits, kImperialUnits), parent);
    }

    // units: those the log's numbers are typed in, which the dialog's captions and texts name.
    explicit frmDrillBit(QWidget* parent = nullptr,
        const UnitWords& units = unitWordsFor(kImperialUnits, kImperialUnits));
    void fill(const QString& text);
    QString resultText() const { return result_; }

    void optData_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbBitType_Click();

private:
    const UnitWords units_;
    QString result_;
    QStringList filled_;  // the controls as fill() left them
    QLineEdit* txtBitDescription_;
    QLineEdit* txtBitSize_;
    QComboBox* cmbBitType_;
    std::array<QRadioButton*, 2> optData_{};
};

} // namespace stratik
