#pragma once
// The units of one document window: the input and output systems its two unit
// boxes name, the unit captions beside the well inputs, and the carrying of the
// log's numbers into another input system. The window holds one and hands its unit
// words to the dialogs it opens and to the printers.
#include "core/Units.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class QLabel;

namespace stratik {

class frmDocument;

class DocumentUnits {
public:
    explicit DocumentUnits(frmDocument& document) : document_(document) {}
    DocumentUnits(const DocumentUnits&) = delete;
    DocumentUnits& operator=(const DocumentUnits&) = delete;

    // The unit words and factors of the systems the unit boxes show.
    UnitWords words() const;
    // Notes the input system shown as the one the log's numbers are in.
    void applyInput();
    // Another input system chosen: asks whether the log's numbers are to be converted
    // into it or were typed in it (only when the two differ for this log; Cancel goes
    // back to the system the log had), converts every depth, length and weight on
    // Yes, then applies the units and re-titles the window.
    void inputChosen();
    // A caption that names the input depth unit ("(ft)") beside a well input.
    void addWellUnitLabel(QLabel* label) { wellUnitLabels_.push_back(label); }
    // Writes the input depth unit into the captions beside the well inputs.
    void titleWellUnits();
    // Forgets the texts typed before the conversions (an emptied log).
    void forgetTypedTexts() { typedBeforeConversion_.clear(); }

private:
    // Converts every depth and length cell and every quantity written in the log's
    // texts from the system the log leaves into the other (toMetric: into meters and
    // centimeters); with write false only tells whether anything would change. A
    // value converted back to the system it was typed in is the text typed. The
    // texts that cannot be converted for sure stay as they are, named in *leftAsTyped.
    bool convertNumbers(bool toMetric, bool write, QStringList* leftAsTyped = nullptr);

    frmDocument& document_;
    // The input system whose units the log's numbers are in (the last one applied).
    QString appliedInput_ = kImperialUnits;
    // What each value held before the last conversion that changed it (by its place
    // in the log), so that converting back gives the text typed, not a rounding of it.
    struct TypedText {
        QString typed;
        QString converted;
        bool typedMetric = false;  // the system typed is metric
    };
    std::map<QString, TypedText> typedBeforeConversion_;
    // The captions that name the depth unit beside the well boxes.
    std::vector<QLabel*> wellUnitLabels_;
};

} // namespace stratik
