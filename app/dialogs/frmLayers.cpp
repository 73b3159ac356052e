/*
 * Edits one soil layer row: depth, boundary, bracket bottom, material, consistency, description
 * and font size. The material is shown twice, as a radio button and as the text of the symbol box;
 * the text is what gets stored, an option writes its caption into it, and a choice from the list
 * checks the matching option. Choosing a boundary or typing a top can overwrite other controls, so
 * setproperties() sets the row's own values after those steps. eventFilter() runs the symbol list:
 * opening it on focus, completing typed letters, and leaving it with Tab.
 */
#include "dialogs/frmLayers.h"

#include "core/FormUtils.h"
#include "core/Strings.h"
#include "dialogs/DialogWidgets.h"

#include <ui/Dialogs.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace stratik {

namespace {

// The position is the option's id and its index in materials_, so the order must not change. The
// constructor replaces the captions from 1 up with the legend's names as far as the legend
// reaches; 0 keeps the caption given here.
const char* const kMaterialCaptions[49] = {
    "Asphalt", "None",  "Concrete", "Other 1", "Other 2", "Other 3", "GW",    "GP",    "GW-GM", "GW-GC",
    "GP-GM",   "GP-GC", "GM",       "GC",      "SW",      "SP",      "SW-SM", "SW-SC", "SP-SM", "SP-SC",
    "SM",      "SC",    "ML",       "CL",      "MH",      "CH",      "OL",    "OH",    "ML-MH", "CL-CH",
    "OL-OH",   "CL-ML", "CL-OL",    "CH-MH",   "CH-OH",   "GM-ML",   "GM-MH", "GC-CL", "GC-CH", "SM-ML",
    "SM-MH",   "SC-CL", "SC-CH",    "CL/ML",   "GC/GM",   "SC/SM",   "Other", "Unused", "Unused"};

QGroupBox* groupBox(QWidget* parent, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    return box;
}

} // namespace

// With a null values the dialog works on its own ownValues_ instead of the caller's template
// state.
frmLayers::frmLayers(RecordRows* rows, QWidget* parent, const UnitWords& units, TemplateState* values)
    : RecordDialog(RecordKind::Layers, rows, parent), units_(units), values_(values ? *values : ownValues_)
{
    setObjectName(QStringLiteral("frmLayers"));
    setWindowTitle(QStringLiteral("Soil Layer Input"));

    auto* top = new QWidget(this);
    auto* topGrid = new QGridLayout(top);
    Label1_ = make<QLabel>(top, QStringLiteral("Label1"));
    txtTop_ = make<QLineEdit>(top, QStringLiteral("txtTop"));
    lblBottom_ = make<QLabel>(top, QStringLiteral("lblBottom"));
    txtBottom_ = make<QLineEdit>(top, QStringLiteral("txtBottom"));
    topGrid->addWidget(Label1_, 0, 0);
    topGrid->addWidget(txtTop_, 0, 1);
    topGrid->addWidget(lblBottom_, 1, 0);
    topGrid->addWidget(txtBottom_, 1, 1);

    auto* boundaryFrame = groupBox(this, QStringLiteral("Boundary Type"));
    auto* boundaryColumn = new QVBoxLayout(boundaryFrame);
    optBoundary_ = new QButtonGroup(this);
    for (int i = 0; i < kBoundaryOptions; ++i) {
        auto* option = make<QRadioButton>(boundaryFrame, indexed("optBoundary", i), boundaryCaption(i));
        optBoundary_->addButton(option, i);
        boundaryColumn->addWidget(option);
    }

    auto* materialFrame = groupBox(this, QStringLiteral("Material Type"));
    auto* materialGrid = new QGridLayout(materialFrame);
    materialGrid->addWidget(new QLabel(QStringLiteral("Type symbol(s),"), materialFrame), 0, 0);
    comboUSCS_ = make<QComboBox>(materialFrame, QStringLiteral("comboUSCS"));
    comboUSCS_->setEditable(true);
    comboUSCS_->setInsertPolicy(QComboBox::NoInsert);
    // The combo box's built-in completer would compete with the completion done in
    // comboUSCS_KeyUp().
    comboUSCS_->setCompleter(nullptr);
    materialGrid->addWidget(comboUSCS_, 0, 1);
    materialGrid->addWidget(new QLabel(QStringLiteral("or choose one below:"), materialFrame), 0, 2);
    // One group keeps the options exclusive across their three frames.
    optMaterial_ = new QButtonGroup(this);
    // First and last index of each frame, both included. Together they must cover 0 to 48 without
    // gaps, as this loop is what creates the buttons in materials_.
    const std::pair<const char*, std::pair<int, int>> frames[] = {
        {"Special", {0, 2}}, {"Other", {3, 5}}, {"Material Symbols", {6, 48}}};
    int frameColumn = 0;
    for (const auto& [title, range] : frames) {
        auto* sub = groupBox(materialFrame, QLatin1String(title));
        auto* subGrid = new QGridLayout(sub);
        for (int i = range.first; i <= range.second; ++i) {
            materials_[i] = make<QRadioButton>(sub, indexed("optMaterial", i), QLatin1String(kMaterialCaptions[i]));
            optMaterial_->addButton(materials_[i], i);
            const int k = i - range.first;
            // Fills columns of 11 from top to bottom: option 20 in the third frame has k = 14 and
            // lands in row 3, column 1.
            subGrid->addWidget(materials_[i], k % 11, k / 11);
        }
        materialGrid->addWidget(sub, 1, frameColumn++);
    }

    auto* consistencyFrame = groupBox(this, QStringLiteral("Consistency"));
    auto* consistencyColumn = new QVBoxLayout(consistencyFrame);
    txtConsistency_ = make<QLineEdit>(consistencyFrame, QStringLiteral("txtConsistency"));
    consistencyColumn->addWidget(txtConsistency_);
    auto* note = new QLabel(QStringLiteral("Note: this consistency description will print in the \"Consistency\" "
                                           "column (if selected for printing) at the top of each layer."),
                            consistencyFrame);
    note->setWordWrap(true);
    consistencyColumn->addWidget(note);

    auto* descriptionFrame = groupBox(this, QStringLiteral("Material Description"));
    auto* descriptionColumn = new QVBoxLayout(descriptionFrame);
    txtDescription_ = dialogs::plainTextBox(descriptionFrame, QStringLiteral("txtDescription"));
    descriptionColumn->addWidget(txtDescription_);

    QHBoxLayout* fontRow = dialogs::fontSizeRow(this, comboFontSize_);
    fontRow->addStretch();

    auto* buttons = new QVBoxLayout;
    addButtons(buttons, QStringLiteral("Layer"));
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(top);
    left->addWidget(boundaryFrame);
    auto* middle = new QVBoxLayout;
    middle->addWidget(materialFrame);
    middle->addWidget(consistencyFrame);
    middle->addWidget(descriptionFrame);
    middle->addLayout(fontRow);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(middle, 1);
    main->addLayout(buttons);

    // Set-up: user materials, the material legend, the font sizes and the unit.
    for (int i = 3; i <= 5; ++i)
        materials_[i]->setText(values_.soilClasses[i + 18]);
    const QStringList& legendSymbols = values_.legendSymbols;
    // The blank entry takes index 0, so that symbol i of the legend stands at index i of the box,
    // the same number as its option.
    comboUSCS_->addItem(QString());
    // A shorter legend ends the loop early: with 30 entries, options 1 to 29 are renamed and the
    // rest keep their captions. Where it reaches 3 to 5, its names replace the user materials set
    // above.
    for (int i = 1; i <= 48 && i < legendSymbols.size(); ++i) {
        comboUSCS_->addItem(legendSymbols[i]);
        if (i == 1)
            materials_[i]->setText(QStringLiteral("None"));
        else if (i == 2)
            materials_[i]->setText(legendSymbols[2].trimmed().isEmpty() ? QStringLiteral("Other") : legendSymbols[2]);
        else
            materials_[i]->setText(legendSymbols[i]);
    }
    comboFontSize_->addItems(recordFontSizes());
    Label1_->setText("Top of Layer (" + units_.inputDepthUnitShort + ")");
    lblBottom_->setText("Bracket Bottom (" + units_.inputDepthUnitShort + ")");

    connect(optBoundary_, &QButtonGroup::idClicked, this, [this](int id) { optBoundary_Click(id); });
    connect(optMaterial_, &QButtonGroup::idClicked, this, [this](int id) { optMaterial_Click(id); });
    connect(txtTop_, &QLineEdit::textChanged, this, [this] { txtTop_Change(); });
    // Four objects are watched: the box for focus, its line edit for key releases, the list for
    // key presses and the list's window for its opening.
    comboUSCS_->installEventFilter(this);
    comboUSCS_->lineEdit()->installEventFilter(this);
    comboUSCS_->view()->installEventFilter(this);
    comboUSCS_->view()->window()->installEventFilter(this);  // the list opening
    // Choosing a type from the list selects its option, as the option fills the combo.
    connect(comboUSCS_, &QComboBox::textActivated, this, [this](const QString& text) { checkMaterialOption(text); });

    // The start state is set after the captions, because selecting a material copies the option's
    // caption into the symbol box.
    selectBoundary(0);
    selectMaterial(1);
    dialogs::liftLengthLimits(this);
    resize(twipsToPixels(10500), twipsToPixels(7800));
    CenterForm(this, 1);
}

// setChecked() does not emit idClicked, so the click handler is called by hand for its effects on
// the other controls. selectMaterial() does the same.
void frmLayers::selectBoundary(int index)
{
    optBoundary_->button(index)->setChecked(true);
    optBoundary_Click(index);
}

void frmLayers::selectMaterial(int index)
{
    materials_[index]->setChecked(true);
    optMaterial_Click(index);
}

int frmLayers::selectedBoundary() const { return optBoundary_->checkedId(); }

void frmLayers::clearform()
{
    selectBoundary(0);
    selectMaterial(1);
    txtTop_->clear();
    txtBottom_->clear();
    // Cleared after the top box, since clearing that one can fire txtTop_Change(), which may write
    // a description.
    txtDescription_->clear();
    if (isVisible())
        txtTop_->setFocus();
}

void frmLayers::setproperties(const RecordRow& row)
{
    // Resets the boundary first, so that setting the top below is not taken as a new depth for a
    // bottom of boring left from the previous row.
    clearform();
    const QString materialType = row.value(3);
    // This fires txtTop_Change(): while recordnumber is 1, loading a top such as 2.5 already turns
    // it into 0 and shows the message.
    txtTop_->setText(row.value(0).trimmed());
    txtBottom_->setText(row.value(2).trimmed());
    const int boundary = boundaryIndex(row.value(1));
    // An unknown boundary falls back to option 0. A bottom of boring also selects material 1 and
    // writes a ready-made description here; the row's own material and description follow below
    // and replace them.
    selectBoundary(boundary < 0 ? 0 : boundary);
    values_.enlargeLegend();
    selectMaterial(materialIndex(values_.legendSymbols, materialType));
    const QString lower = materialType.toLower();
    const QStringList named{QStringLiteral("user 1"), QStringLiteral("user 2"), QStringLiteral("user 3"),
                            QStringLiteral("unused")};
    // "user 2" is at position 1 and selects option 4, "unused" is at position 3 and selects option
    // 48. For these words the box shows the option's caption instead of the stored word.
    if (const int k = int(named.indexOf(lower)); k >= 0) {
        const int option = k < 3 ? 3 + k : 48;
        selectMaterial(option);
    } else {
        // selectMaterial() has just put an option's caption into the box. The row's own text goes
        // back over it, so a type that is not in the list survives being opened.
        comboUSCS_->setEditText(materialType);
    }
    txtDescription_->setPlainText(row.value(5).trimmed());
    comboFontSize_->setEditText(row.value(6));
    txtConsistency_->setText(row.value(4));
    // A row without a boundary shows "Known": returned, it stores what it showed.
    if (row.value(1).trimmed().isEmpty())
        dropStored(1);
    // A bracket bottom above the top is mended even when the row is returned untouched.
    const QString bottom = txtBottom_->text().trimmed();
    // getproperties() stores the bottom through the same function, so a difference here means that
    // the stored value would no longer match the row that was loaded.
    if (thinLayerBottom(txtTop_->text().trimmed(), bottom, selectedBoundary() == kThinLayerBoundary) != bottom)
        dropStored(2);
}

RecordRow frmLayers::getproperties() const
{
    const QString top = txtTop_->text().trimmed();
    // The order matches the indexes read in setproperties(), 0 top to 6 font size. The material
    // comes from the symbol box and not from the checked option, so a typed type is stored as
    // well.
    return {top,
            boundaryText(selectedBoundary()),
            thinLayerBottom(top, txtBottom_->text().trimmed(), selectedBoundary() == kThinLayerBoundary),
            comboUSCS_->currentText(),
            txtConsistency_->text(),
            dialogs::storedText(txtDescription_),
            fontSizeOrDefault(comboFontSize_->currentText())};
}

bool frmLayers::storable() const { return !txtTop_->text().isEmpty(); }

QList<RecordDialog::NumberBox> frmLayers::numberBoxes() const
{
    // The labels' texts serve as the names of the boxes, so they carry the depth unit set in the
    // constructor.
    QList<NumberBox> boxes{{txtTop_, Label1_->text()}};
    // With another boundary the bracket bottom is disabled, so its contents are not put up for
    // checking.
    if (selectedBoundary() == kThinLayerBoundary)
        boxes.append({txtBottom_, lblBottom_->text()});
    boxes.append({comboFontSize_->lineEdit(), QStringLiteral("Font Size Override"), NumberKind::FontSize});
    return boxes;
}

void frmLayers::optBoundary_Click(int index)
{
    const bool thin = index == kThinLayerBoundary;
    txtBottom_->setEnabled(thin);
    lblBottom_->setEnabled(thin);
    // Replaces whatever material and description are there. Code that loads a row has to select
    // the boundary first and fill these two afterwards.
    if (index == kBottomOfBoringBoundary) {
        selectMaterial(1);
        txtDescription_->setPlainText(bottomOfBoringText(txtTop_->text(), units_.inputDepthUnit));
    }
}

void frmLayers::optMaterial_Click(int index)
{
    // Setting the text from code does not emit textActivated, so this does not call
    // checkMaterialOption() back.
    if (index >= 0 && index < int(materials_.size()))
        comboUSCS_->setEditText(materials_[index]->text());
}

// Checks the first option whose caption equals text exactly, case included; of two options with
// the same caption the lower index wins. With no match the checked option stays as it is, which
// does not affect what is stored, since that is the box's text.
void frmLayers::checkMaterialOption(const QString& text)
{
    for (int i = 0; i < int(materials_.size()); ++i)
        if (materials_[i] && !text.isEmpty() && materials_[i]->text() == text) {
            materials_[i]->setChecked(true);
            return;
        }
}

void frmLayers::txtTop_Change()
{
    // Keeps the depth in the description in step with the top, rewriting the whole description at
    // each change.
    if (selectedBoundary() == kBottomOfBoringBoundary)
        txtDescription_->setPlainText(bottomOfBoringText(txtTop_->text(), units_.inputDepthUnit));
    // Tested at each keystroke: "0" and "0." pass, but "0.5" is above 0 and becomes "0". setText()
    // calls this method again, and that inner call stops here because the number is now 0.
    if (leadingNumber(txtTop_->text()) > 0 && recordnumber == 1) {
        txtTop_->setText(QStringLiteral("0"));
        dropStored(0);
        ui::messageBox(QStringLiteral("The first record must start at a depth of 0 feet."));
    }
}

// The blank entry is included, so a position in this list is also an index in the combo box, as
// the callers of typeAheadMatch() need.
QStringList frmLayers::symbolEntries() const
{
    QStringList entries;
    for (int i = 0; i < comboUSCS_->count(); ++i)
        entries << comboUSCS_->itemText(i);
    return entries;
}

void frmLayers::comboUSCS_KeyUp(int key)
{
    const QString typed = comboUSCS_->currentText();
    // Completing after a deletion would put back what the user just removed.
    if (typed.isEmpty() || key == Qt::Key_0 || key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return;
    QLineEdit* edit = comboUSCS_->lineEdit();
    // Read before the text is replaced, since that moves the caret.
    const int caret = edit->cursorPosition();
    if (const int i = typeAheadMatch(symbolEntries(), typed); i >= 0) {
        const QString item = comboUSCS_->itemText(i);
        comboUSCS_->setCurrentIndex(i);
        comboUSCS_->setEditText(item);
        // The negative length selects backwards from the end to the caret, so the next key
        // overwrites the completed part. With "GP-" typed and "GP-GM" found, setSelection(5, -2)
        // selects "GM".
        edit->setSelection(int(item.size()), caret - int(item.size()));
    }
}

// Gathers the letters typed while the list is open in typedInList_ and moves to the entry they
// match. Returns true when the key was used up; false leaves it to the list or to the Tab handling
// in eventFilter().
bool frmLayers::typeIntoList(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Works on a copy, so a key that is not used, such as an arrow or Return, leaves the gathered
    // letters alone.
    QString typed = typedInList_;
    if (key->key() == Qt::Key_Backspace)
        typed.chop(1);
    else if (!key->text().isEmpty() && key->text().at(0).isPrint())
        typed += key->text();
    else
        return false;
    typedInList_ = typed;
    QLineEdit* edit = comboUSCS_->lineEdit();
    const int found = typeAheadMatch(symbolEntries(), typed);
    if (found < 0) {
        // No entry: the list closes and the box keeps what was typed, as its text.
        comboUSCS_->hidePopup();
        comboUSCS_->setEditText(typed);
        edit->setCursorPosition(int(typed.size()));
        return true;
    }
    // The entry stands in the box, the part not typed selected.
    comboUSCS_->view()->setCurrentIndex(comboUSCS_->model()->index(found, comboUSCS_->modelColumn()));
    // Only the list's current row has moved; the combo box keeps its index. That difference tells
    // the Tab handling in eventFilter() that an entry is waiting to be taken.
    const QString item = comboUSCS_->itemText(found);
    comboUSCS_->setEditText(item);
    edit->setSelection(int(item.size()), int(typed.size()) - int(item.size()));
    return true;
}

// Tells the user about a type that neither the list nor an option knows, ignoring case, and
// changes nothing. Only the last type reported is remembered: "Peat" is reported once, but again
// if "Fill" was reported in between.
void frmLayers::checkTypedSymbol()
{
    const QString typed = comboUSCS_->currentText();
    if (typed.trimmed().isEmpty() || typed == acknowledgedType_ ||
        symbolEntries().contains(typed, Qt::CaseInsensitive))
        return;
    // Option captions count as known too, as some, such as the one at index 0, are not taken from
    // the legend.
    for (const QRadioButton* option : materials_)
        if (option && option->text().compare(typed, Qt::CaseInsensitive) == 0)
            return;
    // Remembered before the message opens, because the message takes the focus and a further check
    // of the same text must stay silent.
    acknowledgedType_ = typed;
    ui::messageBox(QStringLiteral("\"") + typed +
                       QStringLiteral("\" is not in the list of soil and material types: it is kept as typed."),
                   ui::Buttons::Ok, ui::Icon::Information);
    // With this reason the FocusIn case in eventFilter() does not open the list again.
    comboUSCS_->setFocus(Qt::OtherFocusReason);
}

bool frmLayers::eventFilter(QObject* watched, QEvent* event)
{
    // The list that opens with the focus does not keep Tab: it closes and the
    // focus moves on.
    if (watched == comboUSCS_->view()->window() && event->type() == QEvent::Show)
        typedInList_.clear();
    if (watched == comboUSCS_->view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Typing in the open list picks the entry named from the top, not the next one
        // after the entry it stands on; a text no entry begins is kept as typed.
        if (typeIntoList(key))
            return true;
        // Shift+Tab can arrive as Backtab or as Tab with Shift held; both move the focus
        // backwards.
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // An entry the user moved to in the list (by typing its first letters or
            // by the arrows) is the choice, as Return makes it.
            const int row = comboUSCS_->view()->currentIndex().row();
            if (row >= 0 && row != comboUSCS_->currentIndex()) {
                comboUSCS_->setCurrentIndex(row);
                // setCurrentIndex() does not emit textActivated, so the matching option has to be
                // checked by hand.
                checkMaterialOption(comboUSCS_->itemText(row));
            }
            comboUSCS_->hidePopup();
            focusNextPrevChild(!back);
            return true;
        }
    }
    if (watched == comboUSCS_ || watched == comboUSCS_->lineEdit()) {
        switch (event->type()) {
        case QEvent::KeyRelease:
            // Releases made by a key held down are skipped, so completion waits until the key
            // really goes up.
            if (watched == comboUSCS_->lineEdit() && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                comboUSCS_KeyUp(static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::FocusIn: {
            // The user entering the box opens its list; the focus coming back from
            // the list or from another window does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (watched == comboUSCS_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                          reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason))
                comboUSCS_->showPopup();
            break;
        }
        case QEvent::FocusOut: {
            // The focus going into the box's own list leaves the list open.
            const QWidget* popup = QApplication::activePopupWidget();
            const bool intoList = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
                                  (popup && popup == comboUSCS_->view()->window());
            if (watched == comboUSCS_ && !intoList) {
                comboUSCS_->hidePopup();
                // Said once the focus has gone on, and only while the dialog is up.
                QMetaObject::invokeMethod(
                    this, [this] { if (isVisible()) checkTypedSymbol(); }, Qt::QueuedConnection);
            }
            break;
        }
        default:
            break;
        }
    }
    // Events not used up above, among them the focus and key release events just handled, go on to
    // the base class.
    return RecordDialog::eventFilter(watched, event);
}

} // namespace stratik
