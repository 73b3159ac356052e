#pragma once
// The image dialog: one row of the images grid (top, log column, justification,
// scaled length, picture file) with a preview of the picture.
#include "dialogs/RecordDialog.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace stratik {

class frmImages : public RecordDialog {
    Q_OBJECT
public:
    explicit frmImages(RecordRows* rows, QWidget* parent = nullptr);

    void setproperties(const RecordRow& row) override;
    RecordRow getproperties() const override;
    void clearform() override;

    // Lays the preview out and shows the picture named in the file box, read at the
    // preview's size; an empty preview for a blank name, and the reason in its place
    // for a file that cannot be read.
    void updatePreview();
    void cmdPickImage_Click();

protected:
    bool storable() const override;
    QList<NumberBox> numberBoxes() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtTop_;
    QComboBox* comboHorizontal_;
    QLineEdit* txtImageHeight_;
    QLineEdit* txtImageFilename_;
    QButtonGroup* optJustify_;
    QGroupBox* framePreview_;
    QLabel* Image1_;
};

} // namespace stratik
