#pragma once
// "Soil Layer Input": one row of the layers grid (top, boundary type, bracket
// bottom, soil or material type, consistency, description, font size).
#include "core/TemplateState.h"
#include "core/Units.h"
#include "dialogs/RecordDialog.h"

#include <array>

class QButtonGroup;
class QKeyEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextEdit;

namespace stratik {

class frmLayers : public RecordDialog {
    Q_OBJECT
public:
    // units: those the log's numbers are typed in, which the captions and texts name.
    // values: the template whose material legend and user materials it offers (its
    // legend grows to kLegendEntries when a row is shown); none: the start-up ones.
    explicit frmLayers(RecordRows* rows, QWidget* parent = nullptr,
        const UnitWords& units = unitWordsFor(kImperialUnits, kImperialUnits), TemplateState* values = nullptr);

    void setproperties(const RecordRow& row) override;
    RecordRow getproperties() const override;
    void clearform() override;

    void optBoundary_Click(int index);
    void optMaterial_Click(int index);
    void txtTop_Change();
    // Type-ahead in the soil type: completes the text to the entry equal to it, else the
    // first that begins with it.
    void comboUSCS_KeyUp(int key);

protected:
    bool storable() const override;
    QList<NumberBox> numberBoxes() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const UnitWords units_;
    TemplateState ownValues_;
    TemplateState& values_;
    void selectBoundary(int index);
    void selectMaterial(int index);
    void checkMaterialOption(const QString& text);  // the option whose caption is text, if any
    int selectedBoundary() const;
    QStringList symbolEntries() const;
    // A key typed into the open list of soil types; false when it is not a character.
    bool typeIntoList(const QKeyEvent* key);
    // Says once that the soil type typed is not in the list (it stays as typed).
    void checkTypedSymbol();

    QString typedInList_;       // what was typed since the list opened
    QString acknowledgedType_;  // an unknown type the user was told about

    QLineEdit* txtTop_;
    QLineEdit* txtBottom_;
    QLabel* Label1_;
    QLabel* lblBottom_;
    QComboBox* comboUSCS_;
    QLineEdit* txtConsistency_;
    QTextEdit* txtDescription_;
    QComboBox* comboFontSize_;
    QButtonGroup* optBoundary_;
    QButtonGroup* optMaterial_;
    std::array<QRadioButton*, 49> materials_{};
};

} // namespace stratik
