/*
 * Builds and runs the dialog in which a log template is edited, from the page controls to loading,
 * checking and saving. The controls hold the state: collectFields copies them into a plain
 * TemplateFields, the load, save and detection functions work on that copy, and showFields or a
 * loop over the check boxes puts results back. The columns grid and the shared values_ are handed
 * to those functions directly. fillfields loads a template after construction, and OK then runs
 * checkforempties, valuesProblem and savetemplate in that order. A snapshot of all controls,
 * savedState_, is retaken after each load or save, and reject compares against it to decide
 * whether to ask about changes.
 */
#include "templates/frmCustomize.h"

#include "core/FormUtils.h"
#include "core/ProgramState.h"
#include "render/MaterialFill.h"
#include "render/PrintJobState.h"
#include "templates/ColumnsGrid.h"
#include "templates/TemplateLoad.h"
#include "templates/TemplateSave.h"
#include "templates/TypeDetection.h"

#include <draw/PageImageSurface.h>
#include <grid/QV_Grid.h>
#include <ui/Dialogs.h>

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QCoreApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace stratik {
namespace {

// Object names matter here beyond styling: checkforempties picks boxes by the "txt" prefix,
// editorState uses the name as its key, and goToBox finds a box by it. A new control needs a
// unique name of the right form.
template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// The tabs: caption, key and the page each shows.
struct Tab {
    // The page number is an index into frameTabs_, not the position of the tab in the strip.
    const char* caption;
    const char* key;
    int page;
};
// The order here is the order of the tabs on screen, which differs from the page numbers:
// "Columns" is the fifth tab, position 4, but shows page 5. Page 4 has no entry, so no tab leads
// to it. goToBox relies on "Columns" staying at position 4.
constexpr Tab kTabs[] = {
    {"General", "tabGeneral", 0},        {"Key - General", "tabKeyGeneral", 8}, {"Key - Field/Lab", "tabFieldLab", 1},
    {"Key - Notes", "tabNotes", 3},      {"Columns", "tabColumns", 5},          {"Materials", "tabMaterials", 6},
    {"Samplers", "tabSamplers", 2},      {"Miscellaneous", "tabMisc", 7},
};

// Looks the key up in kTabs. An unknown or empty key, such as the tab data of an invalid index,
// falls back to page 0, so the result can always index frameTabs_.
int pageOfKey(const QString& key)
{
    for (const Tab& t : kTabs)
        if (key == QLatin1String(t.key))
            return t.page;
    return 0;
}

// Each page is a scroll area, so layouts, size hints and margins must be taken from the widget
// inside it. A page that is no scroll area is returned as it is.
QWidget* pageContent(QWidget* page)
{
    auto* scroll = qobject_cast<QScrollArea*>(page);
    return scroll ? scroll->widget() : page;
}

// Takes the member pointer by reference, so one call creates the box, stores it and returns it for
// use inside an addWidget call. The box has no parent until a layout adopts it.
QCheckBox* box(QCheckBox*& slot, const QString& name, const QString& caption)
{
    slot = named(new QCheckBox(caption), name);
    return slot;
}

} // namespace

// values_ is a reference: it binds to the caller's state when one is given, otherwise to the
// dialog's own ownValues_. A caller's state must therefore outlive the dialog, and writes to
// values_ reach it at once.
frmCustomize::frmCustomize(QWidget* parent, TemplateState* values)
    : QDialog(parent), values_(values ? *values : ownValues_)
{
    setObjectName(QStringLiteral("frmCustomize"));
    setWindowTitle(QStringLiteral("Template Customization"));
    // Must come first, as everything below uses the widget pointers that it sets.
    buildPages();

    // Form_Load.
    resize(twipsToPixels(8940), twipsToPixels(5430));
    lblWidthRemain_->clear();
    txtLengthUnits_->setPlainText(QStringLiteral("To enter length units:\n"
                                                 "[LENGTH1] will print as either 'feet' or 'meters'\n"
                                                 "[L1] will print as either 'ft' or 'm'\n"
                                                 "[LENGTH2] will print as either 'inch' or 'centimeter'\n"
                                                 "[L2] will print as either 'in' or 'cm'\n"));
    // The initial fields set captions, ticks and visibility. The txtValue boxes are blanked
    // straight afterwards, so they stay empty until fillfields loads a template.
    showFields(initialFields(values_));
    for (QLineEdit* e : txtValue_)
        e->clear();
    setUpColumnsGrid(*grid_);
    pages_->setCurrentWidget(frameTabs_[0]);
    CenterForm(this, 1);
    // Taken last, so that the setup above does not count as an edit when the dialog is closed
    // untouched.
    savedState_ = editorState();
}

frmCustomize::~frmCustomize() = default;

// Creates the tab strip, the nine empty pages and the bottom row, then fills each page in a block
// of its own. The pages must exist before the blocks run, because each block puts its layout on
// the content widget of its page.
void frmCustomize::buildPages()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    TabStrip1_ = named(new QTabBar, QStringLiteral("TabStrip1"));
    for (const Tab& t : kTabs) {
        const int i = TabStrip1_->addTab(QString::fromLatin1(t.caption));
        // The key travels with the tab, so the page is found by key and the tabs can be reordered
        // without touching TabStrip1_Click.
        TabStrip1_->setTabData(i, QString::fromLatin1(t.key));
    }
    layout->addWidget(TabStrip1_);
    pages_ = new QStackedWidget;
    layout->addWidget(pages_, 1);
    // Nine pages are made, one more than there are tabs. Page 4 stays unreachable from the strip,
    // but its boxes are still read and written with the others.
    for (int i = 0; i < 9; ++i) {
        auto* scroll = named(new QScrollArea, indexed("frameTabs", i));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        scroll->setWidget(content);
        frameTabs_[size_t(i)] = scroll;
        pages_->addWidget(scroll);
    }
    // Connected only now because adding the first tab already makes it current and emits
    // currentChanged. TabStrip1_Click would then use material boxes and pages that do not exist
    // yet.
    connect(TabStrip1_, &QTabBar::currentChanged, this, &frmCustomize::TabStrip1_Click);
    // currentChanged is silent when the current tab is clicked again. This handler runs the same
    // step for that case, so the user material names are still carried over.
    connect(TabStrip1_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index == TabStrip1_->currentIndex())  // a click on the shown tab changes nothing else
            TabStrip1_Click();
    });

    auto* bottom = new QHBoxLayout;
    txtLengthUnits_ = named(new QPlainTextEdit, QStringLiteral("txtLengthUnits"));
    // As a QPlainTextEdit, this help text is not found by the searches for QLineEdit, so it is
    // neither padded by checkforempties nor compared by editorState.
    txtLengthUnits_->setReadOnly(true);
    // Tall enough for its five lines.
    txtLengthUnits_->setFixedHeight(txtLengthUnits_->fontMetrics().lineSpacing() * 5 +
                                    2 * (txtLengthUnits_->frameWidth() + 4));
    bottom->addWidget(txtLengthUnits_, 1);
    auto* buttons = new QVBoxLayout;
    auto* ok = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("cmdOK"));
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel")), QStringLiteral("cmdCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box could
    // then press OK or Cancel.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmCustomize::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmCustomize::cmdCancel_Click);
    // Esc is Cancel wherever the focus is, the columns grid (which keeps its keys)
    // included; only a cell being edited takes it first, to close its editor.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        QWidget* focus = focusWidget();
        if (focus && grid_ && grid_->isAncestorOf(focus) &&
            (qobject_cast<QLineEdit*>(focus) || qobject_cast<QComboBox*>(focus))) {
            // The shortcut has already taken the key press, so the cell editor would not see it. A
            // new Escape press is sent straight to the editor, and the return keeps the dialog
            // open.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(focus, &escape);
            return;
        }
        // This is the override below, which asks about unsaved edits. The Cancel button goes to
        // QDialog::reject instead and does not ask.
        reject();
    });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);

    buildGeneralPage();

    // frameTabs(1): the field and laboratory abbreviations.
    {
        auto* g = new QGridLayout(pageContent(frameTabs_[1]));
        for (int j = 0; j < 10; ++j) {
            txtLabAbbr_[size_t(j)] = named(new QLineEdit, indexed("txtLabAbbr", j));
            txtLabDescription_[size_t(j)] = named(new QLineEdit, indexed("txtLabDescription", j));
            g->addWidget(txtLabAbbr_[size_t(j)], j, 0);
            g->addWidget(txtLabDescription_[size_t(j)], j, 1);
        }
        g->setColumnStretch(1, 1);
    }
    // frameTabs(2): samplers and material symbols.
    {
        auto* v = new QVBoxLayout(pageContent(frameTabs_[2]));
        auto* samplers = new QGroupBox(QStringLiteral("Samplers (rt. click to modify)"));
        auto* sg = new QGridLayout(samplers);
        // Listed in box order: box i stands for entry i + 1 of values_.samplerSymbols. The loop
        // reads one caption per box, so kSamplerBoxes must not exceed the nine entries.
        const char* captions[] = {"SPT",          "Modified California", "California",
                                  "Shelby Tube",  "Grab Sample",         "Bulk Sample",
                                  "Pitcher Sample", "Other Sampler Type", "Other Sampler Type"};
        for (int i = 0; i < kSamplerBoxes; ++i) {
            // Three boxes to a row: box 5 goes to row 1, column 2. Nine boxes fill rows 0 to 2,
            // which leaves row 3 for the text boxes and the button.
            sg->addWidget(box(checkSampler_[size_t(i)], indexed("checkSampler", i), QString::fromLatin1(captions[i])),
                          i / 3, i % 3);
            // Lets eventFilter see the right-button release that opens the rename questions. A box
            // without the filter could only be ticked.
            checkSampler_[size_t(i)]->installEventFilter(this);
        }
        // These two boxes hold the descriptions of sampler boxes 7 and 8, and renameSampler keeps
        // them in step.
        for (int i = 0; i < 2; ++i) {
            txtOtherSampler_[size_t(i)] = named(new QLineEdit, indexed("txtOtherSampler", i));
            sg->addWidget(txtOtherSampler_[size_t(i)], 3, i);
        }
        auto* command2 = named(new QPushButton(QStringLiteral("Get Current Samplers")), QStringLiteral("Command2"));
        connect(command2, &QPushButton::clicked, this, &frmCustomize::autosamplers);
        sg->addWidget(command2, 3, 2);
        v->addWidget(samplers);
        auto* materials = new QGroupBox(QStringLiteral("Materials (right-click to modify)"));
        auto* mg = new QGridLayout(materials);
        const QStringList& symbols = symbolBoxCaptions();
        for (int i = 0; i < kSymbolBoxes; ++i) {
            mg->addWidget(box(checkSymbol_[size_t(i)], indexed("checkSymbol", i), symbols[i]), i / 5, i % 5);
            checkSymbol_[size_t(i)]->installEventFilter(this);
        }
        auto* command1 = named(new QPushButton(QStringLiteral("Get Materials from Log")), QStringLiteral("Command1"));
        connect(command1, &QPushButton::clicked, this, &frmCustomize::autosoiltypes);
        // The division gives the first free row only when the number of boxes is a multiple of
        // five. With 25 boxes the last row is 4 and the button takes row 5.
        mg->addWidget(command1, kSymbolBoxes / 5, 0, 1, 2);
        v->addWidget(materials);
    }
    // frameTabs(3): the general notes.
    {
        auto* v = new QVBoxLayout(pageContent(frameTabs_[3]));
        for (int j = 0; j < 4; ++j) {
            txtGeneralNote_[size_t(j)] = named(new QLineEdit, indexed("txtGeneralNote", j));
            v->addWidget(txtGeneralNote_[size_t(j)]);
        }
        v->addStretch();
    }
    // frameTabs(4): the user materials.
    {
        // No tab shows this page, yet it has to be built: collectFields, showFields, drawPreviews
        // and TabStrip1_Click all use its controls.
        auto* g = new QGridLayout(pageContent(frameTabs_[4]));
        g->addWidget(new QLabel(QStringLiteral("Material Type")), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Description (for log)")), 0, 2);
        for (int i = 0; i < 3; ++i) {
            pictureSymbol_[size_t(i)] = named(new QLabel, indexed("pictureSymbol", i));
            // drawPreviews takes the width and height of its drawing from this label, so the
            // preview follows if this size changes.
            pictureSymbol_[size_t(i)]->setFixedSize(48, 24);
            pictureSymbol_[size_t(i)]->setFrameShape(QFrame::Box);
            txtMaterial_[size_t(i)] = named(new QLineEdit, indexed("txtMaterial", i));
            txtDescription_[size_t(i)] = named(new QLineEdit, indexed("txtDescription", i));
            g->addWidget(pictureSymbol_[size_t(i)], i + 1, 0);
            g->addWidget(txtMaterial_[size_t(i)], i + 1, 1);
            g->addWidget(txtDescription_[size_t(i)], i + 1, 2);
        }
        g->setColumnStretch(2, 1);
        g->setRowStretch(4, 1);
    }
    // frameTabs(5): the log columns.
    {
        auto* v = new QVBoxLayout(pageContent(frameTabs_[5]));
        auto* checks = new QHBoxLayout;
        checks->addWidget(box(checkShrinkBlowCount_, QStringLiteral("checkShrinkBlowCount"),
                              QStringLiteral("Shrink Blow Count to Fit Column")));
        checks->addWidget(
            box(checkShrinkUSCS_, QStringLiteral("checkShrinkUSCS"), QStringLiteral("Shrink USCS Text to Fit Column")));
        checks->addWidget(box(checkShrinkConsistency_, QStringLiteral("checkShrinkConsistency"),
                              QStringLiteral("Shrink Consistency Text to Fit Column")));
        v->addLayout(checks);
        grid_ = named(new QV_Grid, QStringLiteral("QVGrid_Columns"));
        grid_->setMinimumHeight(150);
        // The filter refits the columns whenever the grid is resized.
        grid_->installEventFilter(this);
        v->addWidget(grid_, 1);
        // The remaining width is worked out again when a cell is left or a combo box in a cell
        // changes, not on each key typed.
        connect(grid_, &QV_Grid::LeaveCell, this, &frmCustomize::updateWidthRemaining);
        connect(grid_, &QV_Grid::CellComboBoxChange, this, &frmCustomize::updateWidthRemaining);
        auto* notes = new QHBoxLayout;
        notes->addWidget(named(new QLabel(QStringLiteral("*Tick marks along left side of column")),
                               QStringLiteral("lblTickMarks")));
        lblWidthRemain_ = named(new QLabel(QStringLiteral("Total Width Remaining:")), QStringLiteral("lblWidthRemain"));
        notes->addWidget(lblWidthRemain_);
        v->addLayout(notes);
    }
    // frameTabs(6): the key's material legend.
    {
        auto* v = new QVBoxLayout(pageContent(frameTabs_[6]));
        auto* group = new QGroupBox(QStringLiteral("Materials (right-click to modify, check to print on key)"));
        auto* g = new QGridLayout(group);
        for (int i = 0; i < kSoilTypeBoxes; ++i) {
            // Seven boxes to a row: box 9 goes to row 1, column 2. "Unused" is only the caption at
            // creation, as showFields sets caption, tick and visibility from the fields.
            g->addWidget(box(checkSoilType_[size_t(i)], indexed("checkSoilType", i), QStringLiteral("Unused")), i / 7,
                         i % 7);
            checkSoilType_[size_t(i)]->installEventFilter(this);
        }
        auto* command3 = named(new QPushButton(QStringLiteral("From Log")), QStringLiteral("Command3"));
        connect(command3, &QPushButton::clicked, this, &frmCustomize::autosoiltypes2);
        g->addWidget(command3, kSoilTypeBoxes / 7, 0);
        v->addWidget(group);
    }
    // frameTabs(7): miscellaneous.
    {
        auto* v = new QVBoxLayout(pageContent(frameTabs_[7]));
        auto* spacing = new QLabel(
            QStringLiteral("Amount of vertical space to use between sections on the key (Default = 0.01)."));
        spacing->setWordWrap(true);
        v->addWidget(spacing);
        txtLogSpacing_ = named(new QLineEdit(QStringLiteral("0.01")), QStringLiteral("txtLogSpacing"));
        v->addWidget(txtLogSpacing_);
        v->addWidget(new QLabel(QStringLiteral("Hatch Density (Default = 1)\nA lower number will result in \n"
                                               "fewer lines per inch (a less dense hatch).")));
        txtHatchDensity_ = named(new QLineEdit, QStringLiteral("txtHatchDensity"));
        v->addWidget(txtHatchDensity_);
        v->addWidget(box(checkPrintGroundwater_, QStringLiteral("checkPrintGroundwater"),
                         QStringLiteral("Print Groundwater Symbols on Log")));
        v->addStretch();
    }
    // frameTabs(8): the key's title.
    {
        auto* g = new QGridLayout(pageContent(frameTabs_[8]));
        g->addWidget(new QLabel(QStringLiteral("Default Title for Key:")), 0, 0);
        txtKeyTitle_ = named(new QLineEdit, QStringLiteral("txtKeyTitle"));
        g->addWidget(txtKeyTitle_, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Default Key Figure Number:")), 1, 0);
        txtKeyFigure_ = named(new QLineEdit, QStringLiteral("txtKeyFigure"));
        g->addWidget(txtKeyFigure_, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("(Use two slashes, //, to indicate a line break)")), 2, 0, 1, 2);
        g->setRowStretch(3, 1);
    }
}

// Fills page 0 and, with it, the whole txtValue_ and lblName_ arrays. Indexes 0 to 28 are each
// given one box, spread over the groups without regard to order. collectFields and showFields walk
// the full array, so an index left out here would be a null pointer there.
QWidget* frmCustomize::buildGeneralPage()
{
    QWidget* content = pageContent(frameTabs_[0]);
    auto* outer = new QGridLayout(content);
    // A labelled box of the txtValue array (or another box) in a group.
    auto add = [this](QGridLayout* g, int row, const QString& caption, int index, QLineEdit* other = nullptr) {
        QLineEdit* edit = other;
        QLabel* label = new QLabel(caption);
        // An index of 0 or more creates a numbered box and records it with its label, so both can
        // be hidden together. With -1 the caller supplies the box in other, and the label is not
        // recorded.
        if (index >= 0) {
            edit = named(new QLineEdit, indexed("txtValue", index));
            txtValue_[size_t(index)] = edit;
            lblName_[size_t(index)] = named(label, indexed("lblName", index));
        }
        g->addWidget(label, row, 0);
        g->addWidget(edit, row, 1);
        return edit;
    };
    // Places a titled group at a cell of the page's outer grid and returns the layout inside it,
    // ready for add.
    auto group = [&](const char* title, int row, int col) {
        auto* box = new QGroupBox(QString::fromLatin1(title));
        auto* g = new QGridLayout(box);
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(1);
        outer->addWidget(box, row, col);
        return g;
    };
    QGridLayout* general = group("General", 0, 0);
    add(general, 0, QStringLiteral("X-Offset"), 0);
    add(general, 1, QStringLiteral("Y-Offset"), 1);
    add(general, 2, QStringLiteral("Page 1 Range"), 2);
    add(general, 3, QStringLiteral("Page 2+ Range"), 3);
    add(general, 4, QStringLiteral("Input Units"), 23);
    add(general, 5, QStringLiteral("Output Units"), 24);
    add(general, 6, QStringLiteral("Log Font Size"), 25);
    txtBottomAdjust_ = named(new QLineEdit, QStringLiteral("txtBottomAdjust"));
    add(general, 7, QStringLiteral("Bottom line offset"), -1, txtBottomAdjust_);

    QGridLayout* logo = group("Logo", 0, 1);
    add(logo, 0, QStringLiteral("Filename"), 4);
    auto* pick = named(new QPushButton(QStringLiteral("...")), QStringLiteral("cmdFilePick"));
    pick->setAutoDefault(false);
    pick->setFixedWidth(24);
    connect(pick, &QPushButton::clicked, this, &frmCustomize::cmdFilePick_Click);
    logo->addWidget(pick, 0, 2);
    add(logo, 1, QStringLiteral("X-Coord"), 5);
    add(logo, 2, QStringLiteral("Y-Coord"), 6);
    add(logo, 3, QStringLiteral("Width"), 7);

    QGridLayout* footer = group("Footer", 1, 1);
    add(footer, 0, QStringLiteral("X-Coord"), 12);
    add(footer, 1, QStringLiteral("Y-Coord"), 13);
    add(footer, 2, QStringLiteral("Rotation"), 14);
    add(footer, 3, QStringLiteral("Font Size"), 15);

    QGridLayout* figure = group("Figure Number", 0, 2);
    txtFigureText_ = named(new QLineEdit(QStringLiteral("Figure")), QStringLiteral("txtFigureText"));
    add(figure, 0, QStringLiteral("Text"), -1, txtFigureText_);
    add(figure, 1, QStringLiteral("X-Coord"), 16);
    add(figure, 2, QStringLiteral("Y-Coord"), 17);
    add(figure, 3, QStringLiteral("Alignment"), 18);
    add(figure, 4, QStringLiteral("Font Size"), 19);

    QGridLayout* sheet = group("Sheet Number", 1, 0);
    add(sheet, 0, QStringLiteral("X-Coord"), 20);
    add(sheet, 1, QStringLiteral("Y-Coord"), 21);

    QGridLayout* boundaries = group("Boundaries", 2, 1);
    boundaries->addWidget(box(checkBoundary_, QStringLiteral("checkBoundary"),
                              QStringLiteral("Print boundary across entire page")), 0, 0);
    boundaries->addWidget(box(checkDoubleBottom_, QStringLiteral("checkDoubleBottom"),
                              QStringLiteral("Double line at bottom of boring")), 1, 0);

    QGridLayout* weight = group("Adjust line weight", 2, 0);
    add(weight, 0, QStringLiteral("Multiplier"), 22);

    QGridLayout* labs = group("Screen Abbreviations for Laboratory Data Columns", 1, 2);
    // The laboratory boxes are not contiguous in txtValue_: Lab 1 to Lab 4 are indexes 8 to 11,
    // while Lab 5 to Lab 7 are 26 to 28.
    const int labBoxes[] = {8, 9, 10, 11, 26, 27, 28};
    for (int n = 0; n < 7; ++n)
        add(labs, n, QStringLiteral("Lab %1").arg(n + 1), labBoxes[n]);
    // Three columns, so the page fits a laptop's screen; spare height stays below.
    outer->setRowStretch(3, 1);
    return content;
}

// Copies the controls into a plain struct without changing them. showFields is its mirror, so a
// field added to one must be added to the other, or a load and redisplay would lose it.
TemplateFields frmCustomize::collectFields() const
{
    TemplateFields f;
    for (size_t i = 0; i < f.value.size(); ++i) {
        f.value[i] = txtValue_[i]->text();
        // isHidden reports only whether this box itself was hidden. isVisible would also be false
        // for a box on a page that is not showing, and would wrongly drop most fields.
        f.valueVisible[i] = !txtValue_[i]->isHidden();
    }
    f.bottomAdjust = txtBottomAdjust_->text();
    f.figureText = txtFigureText_->text();
    f.hatchDensity = txtHatchDensity_->text();
    f.logSpacing = txtLogSpacing_->text();
    f.keyTitle = txtKeyTitle_->text();
    f.keyFigure = txtKeyFigure_->text();
    f.shrinkConsistency = checkShrinkConsistency_->isChecked();
    f.shrinkUSCS = checkShrinkUSCS_->isChecked();
    f.shrinkBlowCount = checkShrinkBlowCount_->isChecked();
    f.printGroundwater = checkPrintGroundwater_->isChecked();
    f.boundary = checkBoundary_->isChecked();
    f.doubleBottom = checkDoubleBottom_->isChecked();
    for (size_t j = 0; j < 10; ++j) {
        f.labAbbr[j] = txtLabAbbr_[j]->text();
        f.labDescription[j] = txtLabDescription_[j]->text();
    }
    for (size_t j = 0; j < 4; ++j)
        f.generalNote[j] = txtGeneralNote_[j]->text();
    for (size_t i = 0; i < 3; ++i) {
        f.material[i] = txtMaterial_[i]->text();
        f.materialDescription[i] = txtDescription_[i]->text();
    }
    for (size_t i = 0; i < 2; ++i)
        f.otherSampler[i] = txtOtherSampler_[i]->text();
    for (size_t i = 0; i < f.symbolTicked.size(); ++i) {
        // Captions are collected along with ticks because the user can rename the boxes, and the
        // soil-type detection matches by caption.
        f.symbolCaption[i] = checkSymbol_[i]->text();
        f.symbolTicked[i] = checkSymbol_[i]->isChecked();
    }
    for (size_t i = 0; i < f.samplerTicked.size(); ++i) {
        f.samplerCaption[i] = checkSampler_[i]->text();
        f.samplerTicked[i] = checkSampler_[i]->isChecked();
    }
    for (size_t i = 0; i < f.soilTypeTicked.size(); ++i) {
        f.soilTypeCaption[i] = checkSoilType_[i]->text();
        f.soilTypeTicked[i] = checkSoilType_[i]->isChecked();
        // Again isHidden, so that the result does not depend on which tab is open.
        f.soilTypeVisible[i] = !checkSoilType_[i]->isHidden();
    }
    f.widthRemaining = lblWidthRemain_->text();
    return f;
}

// Writes every collected field back into its control, captions and visibility included. It does
// not touch the columns grid, which the load function fills itself, nor the snapshot, which the
// caller must retake if the new contents are to count as unedited.
void frmCustomize::showFields(const TemplateFields& f)
{
    for (size_t i = 0; i < f.value.size(); ++i) {
        txtValue_[i]->setText(f.value[i]);
        txtValue_[i]->setVisible(f.valueVisible[i]);
        // The label follows its box, otherwise a caption would remain beside an empty space.
        lblName_[i]->setVisible(f.valueVisible[i]);
    }
    txtBottomAdjust_->setText(f.bottomAdjust);
    txtFigureText_->setText(f.figureText);
    txtHatchDensity_->setText(f.hatchDensity);
    txtLogSpacing_->setText(f.logSpacing);
    txtKeyTitle_->setText(f.keyTitle);
    txtKeyFigure_->setText(f.keyFigure);
    checkShrinkConsistency_->setChecked(f.shrinkConsistency);
    checkShrinkUSCS_->setChecked(f.shrinkUSCS);
    checkShrinkBlowCount_->setChecked(f.shrinkBlowCount);
    checkPrintGroundwater_->setChecked(f.printGroundwater);
    checkBoundary_->setChecked(f.boundary);
    checkDoubleBottom_->setChecked(f.doubleBottom);
    for (size_t j = 0; j < 10; ++j) {
        txtLabAbbr_[j]->setText(f.labAbbr[j]);
        txtLabDescription_[j]->setText(f.labDescription[j]);
    }
    for (size_t j = 0; j < 4; ++j)
        txtGeneralNote_[j]->setText(f.generalNote[j]);
    for (size_t i = 0; i < 3; ++i) {
        txtMaterial_[i]->setText(f.material[i]);
        txtDescription_[i]->setText(f.materialDescription[i]);
    }
    for (size_t i = 0; i < 2; ++i)
        txtOtherSampler_[i]->setText(f.otherSampler[i]);
    for (size_t i = 0; i < f.symbolTicked.size(); ++i) {
        checkSymbol_[i]->setText(f.symbolCaption[i]);
        checkSymbol_[i]->setChecked(f.symbolTicked[i]);
    }
    for (size_t i = 0; i < f.samplerTicked.size(); ++i) {
        checkSampler_[i]->setText(f.samplerCaption[i]);
        checkSampler_[i]->setChecked(f.samplerTicked[i]);
    }
    for (size_t i = 0; i < f.soilTypeTicked.size(); ++i) {
        checkSoilType_[i]->setText(f.soilTypeCaption[i]);
        checkSoilType_[i]->setChecked(f.soilTypeTicked[i]);
        checkSoilType_[i]->setVisible(f.soilTypeVisible[i]);
    }
    lblWidthRemain_->setText(f.widthRemaining);
}

// Replaces empty text by a single space, so the checks and the save that follow in cmdOK_Click
// read " " and not an empty string. The change is made in the controls themselves and stays there
// if OK is then refused.
void frmCustomize::checkforempties()
{
    // The window's own text boxes (not the grid's cell editors).
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (edit->text().isEmpty() && edit->objectName().startsWith(QLatin1String("txt")))
            edit->setText(QStringLiteral(" "));
    // Only the current cell is padded. Row or column is negative when no cell is current, and
    // there is then nothing to fill.
    if (grid_->Row() >= 0 && grid_->Col() >= 0 && grid_->Text().isEmpty())
        grid_->Text(QStringLiteral(" "));
}

// Reads the template file afresh, applies the fields, the grid and values_ to it and writes it
// back. Returns false with a message in error, if one was passed, when the file cannot be read
// again. The dialog's own tree and snapshot are replaced only after a successful save.
bool frmCustomize::savetemplate(QString* error)
{
    TemplateFields f = collectFields();
    // Each OK composes from the template as it is on disk: a failed write left it
    // whole, while the tree of a failed OK holds that OK's edits.
    XmlNode tree = XmlNode::create(error);
    if (!tree)
        return false;
    if (!tree.loadFile(templatePath_)) {
        if (error)
            *error = QStringLiteral("The template \"%1\" could not be saved.\nIt could not be read again.")
                         .arg(templatePath_);
        return false;
    }
    const bool saved = saveTemplate(tree, templatePath_, f, *grid_, values_, error);
    if (saved) {
        templateXml_ = tree;
        savedState_ = editorState();
    }
    // The two texts are copied back from f after success and failure alike, so the boxes show
    // whatever the save call left there.
    txtHatchDensity_->setText(f.hatchDensity);
    txtLogSpacing_->setText(f.logSpacing);
    return saved;
}

// Runs the detection on a copy of the fields and copies only the ticks back, so captions and other
// boxes stay as they are. With no layers grid the copy returns unchanged and so do the boxes.
void frmCustomize::autosoiltypes2()
{
    TemplateFields f = collectFields();
    // The namespace is needed: inside the class the plain name means this method, which hides the
    // free function.
    stratik::autosoiltypes2(f, logGrids_.layers);
    for (size_t i = 0; i < f.soilTypeTicked.size(); ++i)
        checkSoilType_[i]->setChecked(f.soilTypeTicked[i]);
}

// Does the same for the symbol boxes on the samplers page, using the soil types in the layers
// grid.
void frmCustomize::autosoiltypes()
{
    TemplateFields f = collectFields();
    stratik::autosoiltypes(f, logGrids_.layers);
    for (size_t i = 0; i < f.symbolTicked.size(); ++i)
        checkSymbol_[i]->setChecked(f.symbolTicked[i]);
}

// Does the same for the sampler boxes from the samples grid. The codes compared are those in
// values_, so a sampler renamed through renameSampler is detected under its new name.
void frmCustomize::autosamplers()
{
    TemplateFields f = collectFields();
    stratik::autosamplers(f, logGrids_.samples, values_);
    for (size_t i = 0; i < f.samplerTicked.size(); ++i)
        checkSampler_[i]->setChecked(f.samplerTicked[i]);
}

// Loads into a local copy and a local tree, so after a failed load the text boxes, the stored path
// and the stored tree are still those of the previous template. The grid and values_ are passed
// directly. On success the order matters: fields first, then what is derived from them, then the
// snapshot.
bool frmCustomize::fillfields(const QString& templateFile, QString* error)
{
    TemplateFields f = collectFields();
    XmlNode tree;
    if (!loadTemplate(templateFile, f, *grid_, tree, values_, error))
        return false;
    templatePath_ = templateFile;
    templateXml_ = tree;
    showFields(f);
    drawPreviews();
    fitColumnsGrid(*grid_);
    // Comes after showFields, which has just set this label from the loaded fields.
    updateWidthRemaining();
    TabStrip1_Click();  // what a page change writes is no edit of the user's
    savedState_ = editorState();
    return true;
}

// Flattens the editor into one list that can be compared as a whole: name and value of each text
// box and check box, sorted by name, then the grid's cells row by row. A ticked box captioned SPT
// gives "SPT|1", so both renaming and ticking count as edits. Two controls with the same name
// would overwrite each other in the map.
QStringList frmCustomize::editorState() const
{
    // By name: showing a page moves it among its siblings, and so in the list of children.
    QMap<QString, QString> controls;
    // Cell editors come and go with editing, so counting them would make the state differ without
    // a change of content.
    for (const QLineEdit* edit : findChildren<QLineEdit*>())
        if (!grid_->isAncestorOf(edit))  // the grid's cells are read below
            controls.insert(edit->objectName(), edit->text());
    for (const QCheckBox* check : findChildren<QCheckBox*>())
        controls.insert(check->objectName(), check->text() + u'|' + QString::number(check->isChecked()));
    QStringList state;
    for (auto it = controls.cbegin(); it != controls.cend(); ++it)
        state << it.key() << it.value();
    for (int r = 0; r < grid_->Rows(); ++r)
        for (int c = 0; c < grid_->Cols(); ++c)
            state << grid_->TextMatrix(r, c);
    return state;
}

// Compares with the snapshot last taken by the constructor, fillfields or a successful
// savetemplate. An edit that is typed and then undone by hand counts as no edit.
bool frmCustomize::edited() const { return editorState() != savedState_; }

// Reached by Esc and by the window's close button, as QDialog turns a close into reject. An
// unedited dialog closes at once; otherwise Yes goes through the full OK path, No drops the edits,
// and any other answer leaves the dialog open.
void frmCustomize::reject()
{
    if (!edited()) {
        QDialog::reject();
        return;
    }
    ui::MessageRequest ask;
    ask.text = QStringLiteral("Save the changes made to the template \"") + QFileInfo(templatePath_).completeBaseName() +
               QStringLiteral("\"?");
    ask.title = windowTitle();
    ask.buttons = ui::Buttons::YesNoCancel;
    ask.icon = ui::Icon::Question;
    switch (ui::messageBox(ask)) {
    case ui::Answer::Yes:
        cmdOK_Click();  // stays open when the template cannot be saved
        break;
    case ui::Answer::No:
        QDialog::reject();
        break;
    default:
        break;
    }
}

// Shows the control that a failed check points to. An empty box name means the problem lies in the
// columns grid, at the given row and column; otherwise the name is looked up among the text boxes,
// and nothing happens if none has it.
void frmCustomize::goToBox(const BoxProblem& problem)
{
    if (problem.box.isEmpty()) {
        // This is the position in the strip, not the page number, which is 5 for the same tab.
        TabStrip1_->setCurrentIndex(4);  // "Columns"
        grid_->setFocus(Qt::OtherFocusReason);
        grid_->Row(problem.row);
        grid_->Col(problem.col);
        return;
    }
    auto* box = findChild<QLineEdit*>(problem.box);
    if (!box)
        return;
    // Finds the tab whose page contains the box and switches to it before the box gets the focus.
    // A box on page 4 matches no tab, so the current tab then stays.
    for (int t = 0; t < TabStrip1_->count(); ++t)
        if (frameTabs_[size_t(pageOfKey(TabStrip1_->tabData(t).toString()))]->isAncestorOf(box))
            TabStrip1_->setCurrentIndex(t);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// Draws the fill of each of the three user materials, taken from entries 21 to 23 of
// values_.soilClasses, into its label. fillfields calls it once the template has been loaded.
void frmCustomize::drawPreviews()
{
    // The editor's own scale, whatever the template or the last print job says; the
    // legend of the template edited.
    const PrintJobState fills = fillsJob(values_);
    for (size_t i = 0; i < 3; ++i) {
        QLabel* picture = pictureSymbol_[i];
        const int w = picture->width(), h = picture->height();
        draw::PageImageSurface surface;
        HatchBox(surface, fills, 0, 0, w, h, values_.soilClasses[21 + i], false, false);
        // Only the corner of the surface that was drawn on, as large as the label, is kept.
        picture->setPixmap(QPixmap::fromImage(surface.image().copy(0, 0, w, h)));
    }
}

// Runs on every change of tab, on a click on the current one and at the end of a load. Before
// showing the page it carries the three user material names into values_ and onto the last symbol
// boxes: the text of txtMaterial_[0] goes to soilClasses[21] and becomes the caption of
// checkSymbol_[22].
void frmCustomize::TabStrip1_Click()
{
    const int page = pageOfKey(TabStrip1_->tabData(TabStrip1_->currentIndex()).toString());
    for (size_t i = 0; i < 3; ++i) {
        values_.soilClasses[21 + i] = txtMaterial_[i]->text();
        // The box index is one higher than the entry in soilClasses; the two offsets must be
        // changed together.
        checkSymbol_[22 + i]->setText(values_.soilClasses[21 + i]);
    }
    pages_->setCurrentWidget(frameTabs_[size_t(page)]);
}

void frmCustomize::updateWidthRemaining() { lblWidthRemain_->setText(widthRemainingText(*grid_)); }

// Pads empty boxes, checks the values, saves, and closes only if all of that succeeded. reject
// calls it for the answer Yes, so a refused value or a failed save keeps the dialog open there
// too.
void frmCustomize::cmdOK_Click()
{
    checkforempties();
    // A value the print would refuse, or the save would change, is refused here,
    // with the box it was typed in shown.
    if (const BoxProblem problem = valuesProblem(collectFields(), *grid_)) {
        ui::messageBox(problem.message, ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle());
        goToBox(problem);
        return;
    }
    QString error;
    if (!savetemplate(&error)) {
        ui::messageBox(error, ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle());
        return;  // the user's edits stay for another try
    }
    accept();
}

// Calls the base class on purpose of skipping the override's question: the button closes at once,
// even with unsaved edits.
void frmCustomize::cmdCancel_Click() { QDialog::reject(); }

void frmCustomize::cmdFilePick_Click()
{
    // Index 4 is the Filename box of the Logo group, as numbered in buildGeneralPage.
    pickPictureFile(txtValue_[4], QStringLiteral("Image Files (*.bmp)|*.bmp"));
}

// Works out the size at which pages need no scrolling, then limits it to the screen. The dialog's
// own hint is not enough, because a scroll area's hint can be smaller than its content.
QSize frmCustomize::startingSize()
{
    // Every page at the size its controls ask for, the columns grid with all its
    // columns side by side, and every tab in sight.
    QSize pagesNeed = TabStrip1_->sizeHint();
    for (QWidget* page : frameTabs_)
        pagesNeed = pagesNeed.expandedTo(pageContent(page)->sizeHint());
    const QMargins margins = pageContent(frameTabs_[5])->layout()->contentsMargins();
    // The value returned by fitColumnsGrid is used as the width for all columns; the margins
    // around the grid on its page are added to it.
    pagesNeed.setWidth(std::max(pagesNeed.width(), fitColumnsGrid(*grid_) + margins.left() + margins.right()));
    const QSize hint = sizeHint();
    const QSize pagesHint = pages_->sizeHint();
    // The dialog's hint grows by what the pages lack. If the pages need a width of 900, the stack
    // hints at 600 and the dialog at 640, the result is 940. The limit at 0 stops a small page
    // from shrinking the dialog.
    QSize need(hint.width() + std::max(0, pagesNeed.width() - pagesHint.width()),
               hint.height() + std::max(0, pagesNeed.height() - pagesHint.height()));
    need = need.expandedTo(QSize(twipsToPixels(8940), twipsToPixels(5430)));
    // Applied last, so the screen wins over the minimum size set just before.
    if (const QScreen* s = screen())
        need = need.boundedTo(s->availableGeometry().size() - QSize(16, 48));  // room for the frame
    return need;
}

// The size is computed on the first showing only. Later showings keep the size and place the user
// gave the window.
void frmCustomize::showEvent(QShowEvent* event)
{
    if (!sized_) {
        sized_ = true;
        resize(startingSize());
        CenterForm(this, 1);
    }
    QDialog::showEvent(event);
}

// Serves the grid and all the boxes that can be renamed. A resize refits the columns and is then
// passed on, while a right-button release on a known box opens its questions and is consumed. Left
// clicks pass through, so ticking works as usual.
bool frmCustomize::eventFilter(QObject* watched, QEvent* event)
{
    // The description column takes what the grid's width leaves.
    if (watched == grid_ && event->type() == QEvent::Resize)
        fitColumnsGrid(*grid_);
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (int i = 0; i < kSamplerBoxes; ++i)
            if (watched == checkSampler_[size_t(i)]) {
                renameSampler(i);
                return true;
            }
        for (int i = 0; i < kSoilTypeBoxes; ++i)
            if (watched == checkSoilType_[size_t(i)]) {
                // The flag tells which array the index belongs to: false for the soil-type boxes,
                // true for the symbol boxes below.
                renameSoilType(i, false);
                return true;
            }
        for (int i = 0; i < kSymbolBoxes; ++i)
            if (watched == checkSymbol_[size_t(i)]) {
                renameSoilType(i, true);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// Asks for a name and then a description, each on its own: a blank answer keeps the old text and
// does not skip the second question. Box i belongs to entry i + 1, so box 7 changes entry 8 and
// also txtOtherSampler_[0]. Both answers go into values_ at once, as typed and untrimmed.
void frmCustomize::renameSampler(int i)
{
    QCheckBox* box = checkSampler_[size_t(i)];
    const QString name =
        ui::inputBox(QStringLiteral("Please enter the sampler name"), QStringLiteral("Sampler Modification"), box->text());
    if (!name.trimmed().isEmpty()) {
        box->setText(name);
        values_.samplerSymbols[size_t(i + 1)] = name;
    }
    const QString description =
        ui::inputBox(QStringLiteral("Please enter the sampler description for the key"),
                     QStringLiteral("Sampler Modification"), values_.samplerDescriptions[size_t(i + 1)]);
    if (!description.trimmed().isEmpty()) {
        values_.samplerDescriptions[size_t(i + 1)] = description;
        // The "Other Sampler Type" samplers keep their description in their own box.
        if (i >= 7)
            txtOtherSampler_[size_t(i - 7)]->setText(description);
    }
}

// Both kinds of box edit the same legend, but with different offsets: symbol box 4 and soil-type
// box 5 both stand for entry 5. As with the samplers, a blank answer keeps the old text and each
// answer is stored at once.
void frmCustomize::renameSoilType(int i, bool symbolBox)
{
    QCheckBox* box = symbolBox ? checkSymbol_[size_t(i)] : checkSoilType_[size_t(i)];
    const int entry = symbolBox ? i + 1 : i;
    // Must precede any use of the entry: the legend may be shorter than the index, and entry + 1
    // is the smallest length in which entry is valid.
    values_.enlargeLegend(entry + 1);
    const QString symbol = ui::inputBox(QStringLiteral("Please enter the soil symbol or abbreviated name"),
                                        QStringLiteral("Soil Symbol"), box->text());
    if (!symbol.trimmed().isEmpty()) {
        box->setText(symbol);
        values_.legendSymbols[entry] = symbol;
    }
    const QString description = ui::inputBox(QStringLiteral("Please enter the soil description for the key"),
                                             QStringLiteral("Soil Description"), values_.legendDescriptions[entry]);
    if (!description.trimmed().isEmpty())
        values_.legendDescriptions[entry] = description;
}

} // namespace stratik
