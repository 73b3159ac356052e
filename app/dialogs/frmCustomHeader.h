#pragma once
// "Modify Header Text": the screen caption, the printed label and the label-width
// sample of one header label, each beside its built-in default. The caller fills
// the boxes, shows it and reads the three editable boxes when it was closed with OK.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace stratik {

class frmCustomHeader : public QDialog {
    Q_OBJECT
public:
    explicit frmCustomHeader(QWidget* parent = nullptr);

    QLineEdit* txtScreenDefault() const { return txtScreenDefault_; }
    QLineEdit* txtScreen() const { return txtScreen_; }
    QLineEdit* txtPrintedDefault() const { return txtPrintedDefault_; }
    QLineEdit* txtPrinted() const { return txtPrinted_; }
    QLineEdit* txtLabelWidthDefault() const { return txtLabelWidthDefault_; }
    QLineEdit* txtLabelWidth() const { return txtLabelWidth_; }
    // Shows or hides the "Label Width Text" frame and its hint.
    void showLabelWidth(bool visible);

    void cmdOK_Click();

private:
    QLineEdit* txtScreenDefault_;
    QLineEdit* txtScreen_;
    QLineEdit* txtPrintedDefault_;
    QLineEdit* txtPrinted_;
    QLineEdit* txtLabelWidthDefault_;
    QLineEdit* txtLabelWidth_;
    QGroupBox* Frame3_;
    QLabel* Label8_;
};

} // namespace stratik
