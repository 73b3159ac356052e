#pragma once
// The header of the document window: the 18 labelled header inputs and their pick
// lists, renaming a label in the current template, and the dialogs of the four
// composite fields (groundwater, drill bit, surface elevation, hammer data). The
// window holds one; the controls keep their names (inputlabel(i), inputvalue(i)).
#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QWidget;

namespace stratik {

class frmDocument;

// The header inputs (1 to 18) with a behaviour of their own: a dialog that builds
// the text, a picker or check box that writes or hides it, a unit of their own.
enum HeaderField : int {
    kDatesDrilled = 5,
    kGroundwater = 8,
    kBoreholeBackfill = 9,
    kDrillBit = 11,
    kSamplingMethods = 13,
    kTotalDepth = 16,
    kSurfaceElevation = 17,
    kHammerData = 18,
};

class DocumentHeader {
public:
    explicit DocumentHeader(frmDocument& document) : document_(document) {}
    DocumentHeader(const DocumentHeader&) = delete;
    DocumentHeader& operator=(const DocumentHeader&) = delete;

    // Builds the label (showing caption) and the input of header field index (1 to
    // 18) on parent.
    void buildField(int index, QWidget* parent, const QString& caption);
    QComboBox* input(int index) const { return inputs_.at(index); }
    QLabel* label(int index) const { return labels_.at(index); }
    // The tab order through the header, and the handlers of its labels and inputs.
    void connectHandlers();

    // Fills the pick lists from the program's lists (reading defaults.ini the first
    // time) / writes the lists to defaults.ini.
    void readPickLists();
    void savePickLists();
    // Replaces the pick list of input index (1 to 18) and writes defaults.ini.
    void setPickList(int index, const QStringList& entries);
    // Caption of label index (1 to 18).
    void setCaption(int index, const QString& caption);

    // Renames label index in the current template ("Modify Header Text").
    void labelDoubleClicked(int index);
    // A pick-list entry chosen: "Add/Edit List" opens the list editor; marks modified.
    void entryChosen(int index);
    // Focus entering input index (8, 11, 17, 18 open their dialog); step is the
    // direction the user was going: 1 Tab, -1 Shift+Tab, 0 a click.
    void fieldEntered(int index, int step);

private:
    frmDocument& document_;
    std::array<QComboBox*, 19> inputs_{};
    std::array<QLabel*, 19> labels_{};
    bool inCompositeDialog_ = false;
};

} // namespace stratik
