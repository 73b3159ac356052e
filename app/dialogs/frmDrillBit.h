#pragma once
// "Drill Bit Data": bit size and type ("6 inch tricone bit"), or a free text.
// OK or the title bar's Close end it.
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
    static QString returnDrillBitString(const QString& text, QWidget* parent = nullptr);

    explicit frmDrillBit(QWidget* parent = nullptr);
    void fill(const QString& text);
    QString resultText() const { return result_; }

    void optData_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbBitType_Click();

private:
    QString result_;
    QStringList filled_;  // the controls as fill() left them
    QLineEdit* txtBitDescription_;
    QLineEdit* txtBitSize_;
    QComboBox* cmbBitType_;
    std::array<QRadioButton*, 2> optData_{};
};

} // namespace stratik
