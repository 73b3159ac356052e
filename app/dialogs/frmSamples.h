#pragma once
// "Sample and Laboratory Data Input": one row of the samples grid (top, sampler
// type, designation, length, blows, consistency, seven laboratory values, remarks,
// symbol position and label offset, font size).
#include "core/TemplateState.h"
#include "core/Units.h"
#include "dialogs/RecordDialog.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextEdit;

namespace stratik {

class frmSamples : public RecordDialog {
    Q_OBJECT
public:
    // Set-up reads the laboratory captions from the samples grid of rows.
    // units: those the log's numbers are typed in, which the captions and texts name.
    // values: the template whose sampler legend captions the sampler types.
    explicit frmSamples(RecordRows* rows, QWidget* parent = nullptr,
        const UnitWords& units = unitWordsFor(kImperialUnits, kImperialUnits),
        const TemplateState& values = TemplateState());

    void setproperties(const RecordRow& row) override;
    RecordRow getproperties() const override;
    void clearform() override;

    void cmdPickImage_Click();

    static const QString kTypesChanged;

protected:
    bool storable() const override { return true; }
    QList<NumberBox> numberBoxes() const override;

private:
    const UnitWords units_;
    QLineEdit* txtTop_;
    QLineEdit* txtDesignation_;
    QLineEdit* txtLength_;
    QLineEdit* txtBlows_;
    QLineEdit* txtConsistency_;
    std::array<QLineEdit*, 7> txtLab_{};
    std::array<QLabel*, 7> lblLab_{};
    QTextEdit* txtRemarks_;
    QComboBox* comboFontSize_;
    QLineEdit* txtOffset_;
    QLineEdit* txtImageFilename_;
    QLineEdit* txtImageHeight_;
    QButtonGroup* optSampleType_;
    QButtonGroup* optPosition_;
    std::array<QRadioButton*, 10> sampleTypes_{};
    // A stored sampler type that no option carries, kept until the user picks one.
    QString keptType_;
};

} // namespace stratik
