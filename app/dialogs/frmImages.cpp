/*
 * Edits one picture row of a log and shows a preview of the file it names. setproperties() and
 * getproperties() translate between the row and the controls and must agree on the column order,
 * while RecordDialog supplies the record buttons and handles the rows. The preview runs apart from
 * that: updatePreview() reads the file when the dialog is built, after the file picker and on a
 * click on the picture, but not while a name is being typed.
 */
#include "dialogs/frmImages.h"

#include "core/FormUtils.h"
#include "dialogs/DialogWidgets.h"
#include "render/PictureFile.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stratik {

frmImages::frmImages(RecordRows* rows, QWidget* parent) : RecordDialog(RecordKind::Images, rows, parent)
{
    setObjectName(QStringLiteral("frmImages"));
    setWindowTitle(QStringLiteral("Sample and Laboratory Data Input"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Top of picture (feet depth, on log)"), this), 0, 0);
    txtTop_ = make<QLineEdit>(this, QStringLiteral("txtTop"));
    fields->addWidget(txtTop_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Column"), this), 1, 0);
    // Only the list sets the column: typed characters are discarded.
    comboHorizontal_ = make<QComboBox>(this, QStringLiteral("comboHorizontal"));
    // Editable although its line is read-only, because setEditText() in setproperties() works only
    // on an editable box; it can then show a stored column that the list does not offer.
    comboHorizontal_->setEditable(true);
    comboHorizontal_->lineEdit()->setReadOnly(true);
    comboHorizontal_->setInsertPolicy(QComboBox::NoInsert);
    fields->addWidget(comboHorizontal_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Scaled Length (feet, on log)"), this), 2, 0);
    txtImageHeight_ = make<QLineEdit>(this, QStringLiteral("txtImageHeight"));
    fields->addWidget(txtImageHeight_, 2, 1);

    auto* location = new QGroupBox(QStringLiteral("Image Location"), this);
    auto* locationRow = new QHBoxLayout(location);
    optJustify_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* option = make<QRadioButton>(location, indexed("optJustify", i), justifyText(i));
        // The id is the index that justifyText() turns into the caption here and into the stored
        // word in getproperties().
        optJustify_->addButton(option, i);
        locationRow->addWidget(option);
    }

    auto* fileFrame = new QGroupBox(QStringLiteral("Image Filename"), this);
    auto* fileRow = new QHBoxLayout(fileFrame);
    txtImageFilename_ = make<QLineEdit>(fileFrame, QStringLiteral("txtImageFilename"));
    auto* pick = make<QPushButton>(fileFrame, QStringLiteral("cmdPickImage"), QStringLiteral("Pick File"));
    // Keeps Return in a text box from opening the file picker.
    pick->setAutoDefault(false);
    fileRow->addWidget(txtImageFilename_, 1);
    fileRow->addWidget(pick);

    framePreview_ = make<QGroupBox>(this, QStringLiteral("framePreview"));
    framePreview_->setTitle(QStringLiteral("Preview (click to refresh)"));
    framePreview_->setFixedSize(twipsToPixels(4200), twipsToPixels(4200));
    Image1_ = make<QLabel>(framePreview_, QStringLiteral("Image1"));
    // The pixmap is stretched to fill the label whatever its proportions, so the label's
    // rectangle, set in updatePreview(), decides the shape shown.
    Image1_->setScaledContents(true);
    Image1_->setWordWrap(true);
    Image1_->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal; eventFilter() catches the mouse release instead.
    Image1_->installEventFilter(this);

    auto* buttons = new QVBoxLayout;
    // Must come before the loop below, which looks the buttons up by their object names.
    addButtons(buttons, QStringLiteral("Sample"));
    buttons->addStretch();
    // These four do nothing for images; they are kept out of sight.
    for (const char* name : {"cmdInsert", "cmdDelete", "cmdRevert", "cmdReset"})
        findChild<QPushButton*>(QLatin1String(name))->hide();

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(location);
    left->addWidget(fileFrame);
    left->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(framePreview_);
    main->addLayout(buttons);

    connect(pick, &QPushButton::clicked, this, [this] { cmdPickImage_Click(); });
    // Fills the column list and checks the first justification, so the controls hold valid choices
    // before a row is shown.
    clearform();
    updatePreview();
    dialogs::liftLengthLimits(this);
    resize(twipsToPixels(9500), twipsToPixels(5000));
    CenterForm(this, 1);
}

void frmImages::clearform()
{
    txtTop_->clear();
    txtImageFilename_->clear();
    txtImageHeight_->clear();
    comboHorizontal_->clear();
    // Adding to an emptied combo box makes its first entry current, so a new record starts on the
    // first column.
    comboHorizontal_->addItems(imageColumns());
    optJustify_->button(0)->setChecked(true);
    // The constructor also calls this, before the dialog is shown; the focus is moved only in a
    // visible dialog.
    if (isVisible())
        txtTop_->setFocus();
}

void frmImages::setproperties(const RecordRow& row)
{
    clearform();
    // Row columns: 0 top, 1 log column, 2 justification, 3 scaled length, 4 file name.
    // getproperties() lists them in the same order.
    txtTop_->setText(row.value(0));
    txtImageFilename_->setText(row.value(4));
    txtImageHeight_->setText(row.value(3));
    comboHorizontal_->setEditText(row.value(1));
    // The index must be 0, 1 or 2, since button() returns null for an id the group does not have.
    optJustify_->button(justifyIndex(row.value(2)))->setChecked(true);
}

RecordRow frmImages::getproperties() const
{
    return {txtTop_->text().trimmed(), comboHorizontal_->currentText(), justifyText(optJustify_->checkedId()),
            txtImageHeight_->text().trimmed(), txtImageFilename_->text().trimmed()};
}

// Only the top decides whether there is a record to store; the length and the file name may be
// blank.
bool frmImages::storable() const { return !txtTop_->text().isEmpty(); }

QList<RecordDialog::NumberBox> frmImages::numberBoxes() const
{
    return {{txtTop_, QStringLiteral("Top of picture (feet depth, on log)")},
            {txtImageHeight_, QStringLiteral("Scaled Length (feet, on log)")}};
}

void frmImages::updatePreview()
{
    // The picture goes below the frame's caption, whatever the style makes its height.
    const int captionBottom = framePreview_->contentsRect().top() * kTwipsPerPixel;
    const QSize frame = framePreview_->size() * kTwipsPerPixel;
    // Asked for without a picture size, this is the area for a message and the size the picture is
    // read at.
    const QRect box = previewRect(frame, QSize(), captionBottom);
    const auto place = [this](const QRect& twips) {
        Image1_->setGeometry(twipsToPixels(twips.left()), twipsToPixels(twips.top()), twipsToPixels(twips.width()),
                             twipsToPixels(twips.height()));
    };
    // Undoes the shape an earlier picture gave the label, so the read size below starts from the
    // full area.
    place(box);
    // Never another picture in this one's place: what cannot be shown is said there.
    Image1_->clear();
    const QString file = txtImageFilename_->text().trimmed();
    if (file.isEmpty())
        return;
    QString error;
    // The size is in device pixels: on a display with ratio 2, a label of 200 x 150 asks for 400 x
    // 300, which keeps the picture sharp.
    const QImage picture = readPicture(file, Image1_->size() * Image1_->devicePixelRatio(), &error);
    if (picture.isNull()) {
        Image1_->setText(error);
        return;
    }
    place(previewRect(frame, picture.size(), captionBottom));
    Image1_->setPixmap(QPixmap::fromImage(picture));
}

void frmImages::cmdPickImage_Click()
{
    pickPictureFile(txtImageFilename_,
                    QStringLiteral("All Images (*.bmp, *.jpg, *.gif, *.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"
                                   "Bitmap Images (*.bmp)|*.bmp|JPEG Images (*.jpg)|*.jpg;*.jpeg|"
                                   "GIF Images (*.gif)|*.gif|PNG Images (*.png)|*.png"));
    // Runs even when no file was picked; the name is then unchanged and the same file is read
    // again.
    updatePreview();
}

bool frmImages::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1_ && event->type() == QEvent::MouseButtonRelease)
        updatePreview();
    // A click is not consumed: the base class's filter sees it too and decides whether it goes on
    // to the label.
    return RecordDialog::eventFilter(watched, event);
}

} // namespace stratik
