#pragma once
// "Surface Elevation": the elevation number and its datum, picked from an editable
// type list, as one header text ("12.5 feet MSL").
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
    static QString returnElevationString(const QString& text, QWidget* parent = nullptr);

    explicit frmElevation(QWidget* parent = nullptr);
    void fill(const QString& text);
    QString resultText() const { return result_; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void comboElevType_Click();

private:
    QString result_;
    QStringList filled_;  // the controls as fill() left them
    QLineEdit* txtElevation_;
    QComboBox* comboElevType_;
};

} // namespace stratik
