#pragma once
// "Groundwater Levels": edits the groundwater header text in one of five ways
// (a formatted reading, not encountered, not measured, free text, on a date).
#include "dialogs/HeaderTexts.h"
#include "core/Units.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace stratik {

class frmWater : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog on text and returns the text built by OK, or text itself
    // when the dialog was cancelled.
    static QString returnWaterString(const QString& text, const UnitWords& units, QWidget* parent = nullptr);
    // The same in feet, inches and pounds.
    static QString returnWaterString(const QString& text, QWidget* parent = nullptr)
    {
        return returnWaterString(text, unitWordsFor(kImperialUnits, kImperialUnits), parent);
    }

    // units: those the log's numbers are typed in, which the dialog's captions and texts name.
    explicit frmWater(QWidget* parent = nullptr,
        const UnitWords& units = unitWordsFor(kImperialUnits, kImperialUnits));

    // Fills the controls from text (the result stays text until OK).
    void fill(const QString& text);
    QString resultText() const { return result_; }

    void optMeasured_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    const UnitWords units_;
    void select(WaterMode mode);
    void formattedBox_Change(const QString& text);
    WaterMode mode() const;
    // The first box of the way chosen (an option button when it has none).
    QWidget* firstEntry() const;

    QString result_;
    QStringList filled_;  // the controls as fill() left them
    QLineEdit* txtATD_;
    QLineEdit* txtWait_;
    QLineEdit* txtTime_;
    QLineEdit* txtOther_;
    QLineEdit* txtDateLevel_;
    QLineEdit* txtDate_;
    QLabel* Label4_;
    QLabel* Label5_;
    QLabel* lblDate_;
    QButtonGroup* optMeasured_;
    std::array<QRadioButton*, 5> options_{};
};

} // namespace stratik
