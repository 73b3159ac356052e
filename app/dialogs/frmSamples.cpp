/*
 * Builds the form for one sample and moves its values between the controls and a RecordRow. The
 * row is addressed by position, so setproperties() reads by index what getproperties() appends in
 * order: a field added to one must go to the same place in the other. Sampler types are stored as
 * their caption text, and the captions come from the template given to the constructor. A stored
 * type that matches no caption therefore waits in keptType_ and is handed back unchanged until the
 * user clicks an option.
 */
#include "dialogs/frmSamples.h"

#include "core/FormUtils.h"
#include "core/ProgramState.h"
#include "dialogs/DialogWidgets.h"

#include <grid/QV_Grid.h>
#include <ui/Dialogs.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace stratik {

// Shown by setproperties() when the row's type equals none of the current captions, as after the
// template's sampler legend was edited or replaced.
const QString frmSamples::kTypesChanged = QStringLiteral(
    "The sampler types appear to have changed since saving the data.  Please check to make sure the correct sampler "
    "type is selected.");

namespace {

// Wide enough for the texts the boxes hold: three blow counts ("16-24-30"), a
// designation ("BK-1"), a depth or a laboratory value.
void fitForValue(QLineEdit* box)
{
    // Measured in the box's own font: eleven characters plus 16 pixels of room, so a larger font
    // widens the box with it.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000-000-000")) + 16);
}

// Adds a caption in column 0 and its box in column 1 of the given grid row. The label name matters
// where numberBoxes() looks the label up again; captions it does not need pass an empty name.
QLineEdit* labelledBox(QWidget* parent, QGridLayout* grid, int row, const QString& labelName, const QString& caption,
                       const char* boxName)
{
    auto* label = make<QLabel>(parent, labelName, caption);
    auto* box = make<QLineEdit>(parent, QLatin1String(boxName));
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->setColumnStretch(1, 1);
    fitForValue(box);
    return box;
}

} // namespace

// Creates the controls first, then replaces the provisional captions from the grid and the
// template, and last selects the defaults. The loops that set captions need the arrays filled by
// the earlier ones.
frmSamples::frmSamples(RecordRows* rows, QWidget* parent, const UnitWords& units, const TemplateState& values)
    : RecordDialog(RecordKind::Samples, rows, parent), units_(units)
{
    setObjectName(QStringLiteral("frmSamples"));
    setWindowTitle(QStringLiteral("Sample and Laboratory Data Input"));

    auto* typeFrame = new QGroupBox(QStringLiteral("Sampler Type"), this);
    auto* typeColumn = new QVBoxLayout(typeFrame);
    optSampleType_ = new QButtonGroup(this);
    // The first nine captions are placeholders that the template's symbols replace below. Index 9,
    // "None", keeps its text and serves as the default choice.
    const char* const designCaptions[10] = {"Standard Penetration (SPT)", "Modified California", "Bulk", "Tube",
                                            "Grab", "California", "Pitcher", "Other", "Other", "None"};
    // The button id equals the array index, so checkedId() can be used directly as an index into
    // sampleTypes_.
    for (int i = 0; i < 10; ++i) {
        sampleTypes_[i] = make<QRadioButton>(typeFrame, indexed("optSampleType", i), QLatin1String(designCaptions[i]));
        optSampleType_->addButton(sampleTypes_[i], i);
        typeColumn->addWidget(sampleTypes_[i]);
    }

    auto* general = new QGroupBox(QStringLiteral("General Information"), this);
    auto* generalGrid = new QGridLayout(general);
    // numberBoxes() finds "Label1" and "Label2" by these names to quote their captions, units
    // included. Renaming one here means renaming it there.
    txtTop_ = labelledBox(general, generalGrid, 0, QStringLiteral("Label1"),
                          "Top (" + units_.inputDepthUnitShort + ")", "txtTop");
    txtDesignation_ = labelledBox(general, generalGrid, 1, QString(), QStringLiteral("Sample Designation"),
                                  "txtDesignation");
    txtLength_ = labelledBox(general, generalGrid, 2, QStringLiteral("Label2"),
                             "Sample Length (" + units_.inputSmallUnitShort + ")", "txtLength");
    txtBlows_ = labelledBox(general, generalGrid, 3, QString(), QStringLiteral("Blow Counts"), "txtBlows");
    txtConsistency_ = labelledBox(general, generalGrid, 4, QString(), QStringLiteral("Consistency"), "txtConsistency");

    auto* labFrame = new QGroupBox(QStringLiteral("Laboratory Information"), this);
    auto* labGrid = new QGridLayout(labFrame);
    // "n/a" remains as the caption when there is no grid to read or the grid has no column for
    // that value.
    for (int i = 0; i < 7; ++i) {
        lblLab_[i] = make<QLabel>(labFrame, indexed("lblLab", i), QStringLiteral("n/a"));
        txtLab_[i] = make<QLineEdit>(labFrame, indexed("txtLab", i));
        labGrid->addWidget(lblLab_[i], i, 0);
        labGrid->addWidget(txtLab_[i], i, 1);
        fitForValue(txtLab_[i]);
    }
    labGrid->setColumnStretch(1, 1);

    auto* remarksFrame = new QGroupBox(QStringLiteral("Remarks and Other Tests"), this);
    auto* remarksColumn = new QVBoxLayout(remarksFrame);
    txtRemarks_ = dialogs::plainTextBox(remarksFrame, QStringLiteral("txtRemarks"));
    remarksColumn->addWidget(txtRemarks_);

    // comboFontSize_ has no value before this call, which is handed the member to set; the code
    // below relies on it.
    QHBoxLayout* fontRow = dialogs::fontSizeRow(this, comboFontSize_);

    auto* positionFrame = new QGroupBox(QStringLiteral("Advanced Sample Positioning"), this);
    auto* positionGrid = new QGridLayout(positionFrame);
    optPosition_ = new QButtonGroup(this);
    // The ids 0 to 2 are the numbers that positionText() and positionIndex() work with, so option
    // order and stored text stay in step.
    for (int i = 0; i < 3; ++i) {
        auto* option = make<QRadioButton>(positionFrame, indexed("optPosition", i), positionText(i));
        optPosition_->addButton(option, i);
        positionGrid->addWidget(option, 0, i);
    }
    positionGrid->addWidget(new QLabel(QStringLiteral("Vertical Label Offset (log units)"), positionFrame), 1, 0, 1, 2);
    txtOffset_ = make<QLineEdit>(positionFrame, QStringLiteral("txtOffset"));
    positionGrid->addWidget(txtOffset_, 1, 2);

    // The grid has no place for a sample's picture, so nothing typed here could be kept.
    auto* imageFrame = make<QGroupBox>(this, QStringLiteral("frameImage"));
    imageFrame->setTitle(QStringLiteral("Image"));
    auto* imageGrid = new QGridLayout(imageFrame);
    imageGrid->addWidget(new QLabel(QStringLiteral("Filename"), imageFrame), 0, 0);
    // Though hidden, this box and the height box supply positions 16 and 17 of the row in
    // getproperties(), which puts the font size at 18.
    txtImageFilename_ = make<QLineEdit>(imageFrame, QStringLiteral("txtImageFilename"));
    imageGrid->addWidget(txtImageFilename_, 0, 1);
    auto* pick = make<QPushButton>(imageFrame, QStringLiteral("cmdPickImage"), QStringLiteral("..."));
    pick->setAutoDefault(false);
    imageGrid->addWidget(pick, 0, 2);
    imageGrid->addWidget(new QLabel(QStringLiteral("Printed Height (inches)"), imageFrame), 1, 0);
    txtImageHeight_ = make<QLineEdit>(imageFrame, QStringLiteral("txtImageHeight"));
    imageGrid->addWidget(txtImageHeight_, 1, 1);
    imageFrame->hide();

    auto* buttons = new QVBoxLayout;
    addButtons(buttons, QStringLiteral("Sample"));
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(typeFrame);
    left->addWidget(positionFrame);
    auto* middle = new QVBoxLayout;
    middle->addWidget(general);
    middle->addWidget(labFrame);
    auto* right = new QVBoxLayout;
    right->addWidget(remarksFrame);
    right->addLayout(fontRow);
    right->addWidget(imageFrame);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(middle, 1);
    main->addLayout(right, 1);
    main->addLayout(buttons);

    // Set-up: laboratory captions from the grid's headings, font sizes, sampler names.
    if (recordRows()) {
        QV_Grid* grid = recordRows()->recordGrid(RecordKind::Samples);
        // Grid columns run one ahead of row positions: laboratory value 0 is row position 6 but
        // has its heading in column 7. With a grid of 10 columns, values 0 to 2 get headings and
        // the other four keep "n/a".
        for (int i = 0; i < 7; ++i)
            if (i + 7 < grid->Cols())
                lblLab_[i]->setText(grid->TextMatrix(0, i + 7));
    }
    comboFontSize_->addItems(recordFontSizes());
    // Symbols are taken from index 1: button 0 shows symbol 1 and button 8 shows symbol 9. These
    // texts are also what gets stored, so they must be set before a row is shown.
    for (int i = 0; i < 9; ++i)
        sampleTypes_[i]->setText(values.samplerSymbols[i + 1]);

    // idClicked comes from a click and not from setChecked(), so showing a row does not discard
    // the kept type, while a deliberate choice does, even of the option already checked.
    connect(optSampleType_, &QButtonGroup::idClicked, this, [this] { keptType_.clear(); });
    connect(pick, &QPushButton::clicked, this, [this] { cmdPickImage_Click(); });
    sampleTypes_[9]->setChecked(true);
    optPosition_->button(0)->setChecked(true);
    dialogs::liftLengthLimits(this);
    resize(twipsToPixels(11000), twipsToPixels(7000));
    CenterForm(this, 1);
}

// Also the first step of setproperties(), so that a type kept for the previous row cannot be
// stored with the next one.
void frmSamples::clearform()
{
    for (QLineEdit* box : {txtTop_, txtLength_, txtDesignation_, txtBlows_, txtOffset_})
        box->clear();
    optPosition_->button(0)->setChecked(true);
    txtRemarks_->clear();
    sampleTypes_[9]->setChecked(true);
    keptType_.clear();
    for (QLineEdit* lab : txtLab_)
        lab->clear();
    // setproperties() can get here before the form is on screen; the focus is moved just when the
    // form is visible.
    if (isVisible())
        txtTop_->setFocus();
}

// Clears first, then fills by position. An empty type leaves "None" checked, and getproperties()
// will then return "None" for it.
void frmSamples::setproperties(const RecordRow& row)
{
    clearform();
    txtTop_->setText(row.value(0));
    const QString type = row.value(1);
    sampleTypes_[9]->setChecked(true);
    bool known = false;
    // The loop runs to the end, so with equal captions the last match wins: if options 7 and 8
    // both read "Other", 8 ends up checked. The text stored is the same either way.
    for (int i = 0; i < 10; ++i) {
        if (!type.isEmpty() && sampleTypes_[i]->text() == type) {
            sampleTypes_[i]->setChecked(true);
            known = true;
        }
    }
    if (!type.isEmpty() && !known) {
        // The type stays the row's until the user picks another: showing the row must not lose it.
        keptType_ = type;
        ui::messageBox(kTypesChanged);
    }
    txtDesignation_->setText(row.value(2));
    txtLength_->setText(row.value(3));
    txtBlows_->setText(row.value(4));
    txtConsistency_->setText(row.value(5));
    // Laboratory values occupy positions 6 to 12, which is why the remarks follow at 13.
    for (int i = 0; i < 7; ++i)
        txtLab_[i]->setText(row.value(6 + i));
    txtRemarks_->setPlainText(row.value(13));
    // A negative index means the text names no position. The first option is then checked, and its
    // text is what getproperties() returns.
    const int position = positionIndex(row.value(14));
    optPosition_->button(position < 0 ? 0 : position)->setChecked(true);
    txtOffset_->setText(row.value(15));
    // Positions 16 and 17 belong to the hidden image boxes and are passed over here.
    comboFontSize_->setEditText(row.value(18));
}

// Appends in the fixed order that setproperties() indexes, 19 values in all. An empty box must
// still add its empty text, or everything after it would shift by one.
RecordRow frmSamples::getproperties() const
{
    RecordRow row;
    row << txtTop_->text().trimmed();
    const int type = optSampleType_->checkedId();
    // The kept type outranks the checked button, which is "None" while a type is being kept. With
    // no button checked the id is -1 and the text is empty.
    row << (!keptType_.isEmpty() ? keptType_ : type >= 0 ? sampleTypes_[type]->text() : QString());
    row << txtDesignation_->text() << txtLength_->text().trimmed() << txtBlows_->text() << txtConsistency_->text().trimmed();
    for (const QLineEdit* lab : txtLab_)
        row << lab->text();
    // These six values take positions 13 to 18: remarks, position, offset, image file, image
    // height and font size.
    row << dialogs::storedText(txtRemarks_) << positionText(optPosition_->checkedId()) << txtOffset_->text()
        << txtImageFilename_->text() << txtImageHeight_->text() << fontSizeOrDefault(comboFontSize_->currentText());
    return row;
}

// Pairs each numeric box with the caption to name it by. The first two captions are read from the
// labels because they contain the unit; the lookup result is used without a null test, so both
// labels must exist under these names.
QList<RecordDialog::NumberBox> frmSamples::numberBoxes() const
{
    const auto caption = [this](const char* label) { return findChild<QLabel*>(QLatin1String(label))->text(); };
    return {{txtTop_, caption("Label1")},
            {txtLength_, caption("Label2")},
            {txtOffset_, QStringLiteral("Vertical Label Offset (log units)"), NumberKind::Offset},
            {comboFontSize_->lineEdit(), QStringLiteral("Font Size Override"), NumberKind::FontSize}};
}

void frmSamples::cmdPickImage_Click()
{
    pickPictureFile(txtImageFilename_, QStringLiteral("Bitmap Image Files (*.bmp)|*.bmp"));
}

} // namespace stratik
