/*
 * Builds a dialog of three framed pairs, each setting a read-only default above the editable
 * current text. pairFrame() makes a frame and hands its two boxes back through pointers, which the
 * constructor keeps in members for the accessors. The caller fills the boxes through these
 * accessors before showing the dialog and reads them again after OK, so no text is kept outside
 * the controls.
 */
#include "dialogs/frmCustomHeader.h"

#include "dialogs/DialogWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stratik {

namespace {

// A frame with a read-only "Default:" box and an editable "Current:" box.
QGroupBox* pairFrame(QWidget* parent, const char* frame, const char* caption, const char* defaultLabel,
                     const char* defaultBox, const char* currentLabel, const char* currentBox, QLineEdit** defaults,
                     QLineEdit** current)
{
    // The frame is the parent of all that is made here, so the boxes handed back live only as long
    // as it does.
    auto* box = make<QGroupBox>(parent, QLatin1String(frame));
    box->setTitle(QLatin1String(caption));
    auto* grid = new QGridLayout(box);
    grid->addWidget(make<QLabel>(box, QLatin1String(defaultLabel), QStringLiteral("Default:")), 0, 0);
    *defaults = make<QLineEdit>(box, QLatin1String(defaultBox));
    // For reference only: drawn on the button face, as read-only boxes look, and
    // passed over by Tab.
    (*defaults)->setReadOnly(true);
    // Base is the colour a line edit paints behind its text. A copy of the palette is changed in
    // that one role, so the text and selection colours stay as they were.
    QPalette face = (*defaults)->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    (*defaults)->setPalette(face);
    (*defaults)->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(*defaults, 0, 1);
    grid->addWidget(make<QLabel>(box, QLatin1String(currentLabel), QStringLiteral("Current:")), 1, 0);
    *current = make<QLineEdit>(box, QLatin1String(currentBox));
    grid->addWidget(*current, 1, 1);
    return box;
}

} // namespace

frmCustomHeader::frmCustomHeader(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCustomHeader"));
    setWindowTitle(QStringLiteral("Modify Header Text"));
    auto* column = new QVBoxLayout(this);
    auto* intro = make<QLabel>(this, QStringLiteral("Label1"),
                               QStringLiteral("Enter the desired text for both the screen and for printed output."));
    intro->setWordWrap(true);
    column->addWidget(intro);
    // The last two arguments receive the default box first and the current box second; swapped,
    // the accessors would hand out the wrong boxes.
    column->addWidget(pairFrame(this, "Frame1", "Screen Text", "Label2", "txtScreenDefault", "Label3", "txtScreen",
                                &txtScreenDefault_, &txtScreen_));
    column->addWidget(pairFrame(this, "Frame2", "Printed Text", "Label5", "txtPrintedDefault", "Label4",
                                "txtPrinted", &txtPrintedDefault_, &txtPrinted_));
    // Unlike the other two frames, this one is kept in a member, because showLabelWidth() hides it
    // together with its hint.
    Frame3_ = pairFrame(this, "Frame3", "Label Width Text", "Label6", "txtLabelWidthDefault", "Label7",
                        "txtLabelWidth", &txtLabelWidthDefault_, &txtLabelWidth_);
    column->addWidget(Frame3_);
    Label8_ = make<QLabel>(this, QStringLiteral("Label8"),
                           QStringLiteral("Enter a text string that will be the maximum width of the printed header.  "
                                          "A longer string will produce a wider label w/less lines."));
    Label8_->setWordWrap(true);
    column->addWidget(Label8_);
    auto* ok = make<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    column->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // A twip is 1/1440 inch, so the dialog opens about 3.5 inches wide and 3.8 inches high.
    resize(twipsToPixels(5000), twipsToPixels(5500));
    // The dialog opens in the box the user edits.
    txtScreen_->setFocus();
}

// The column layout gives hidden widgets no room, so the OK button moves up. The boxes in the
// frame still exist and can be read while hidden.
void frmCustomHeader::showLabelWidth(bool visible)
{
    Frame3_->setVisible(visible);
    Label8_->setVisible(visible);
}

// The texts are not checked here: empty boxes are accepted too, and the caller decides what they
// mean.
void frmCustomHeader::cmdOK_Click() { accept(); }

} // namespace stratik
