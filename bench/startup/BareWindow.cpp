// The peer of the start-up benchmark: a bare Qt main window with the program's frame and
// what its first screen shows: the frame sized as the program sizes its own (nine tenths of
// the screen), the menus with their commands, the toolbar, the status bar, the side pane
// with its two trees, and one child window with the header inputs, the tab bar and the
// visible layer table filled as the sample document fills it. With STRATIK_QUIT_WHEN_IDLE
// set it says "idle" on standard output and quits at the first idle of its event loop
// after the window has painted, as the program does.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <ui/QuitWhenPainted.h>

#include <memory>

namespace {

void addMenus(QMainWindow& window)
{
    // The program's menus and their numbers of commands (the hidden Edit menu left out).
    const std::pair<const char*, int> menus[] = {{"&File", 17}, {"&View", 2}, {"&Tools", 13},
                                                 {"&Window", 4}, {"&Help", 9}};
    for (const auto& [caption, count] : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(caption));
        for (int i = 0; i < count; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i + 1));
    }
}

void addToolBar(QMainWindow& window)
{
    QToolBar* bar = window.addToolBar(QStringLiteral("Toolbar"));
    bar->setMovable(false);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_FileIcon,         QStyle::SP_DirOpenIcon,
                                            QStyle::SP_DialogSaveButton, QStyle::SP_FileLinkIcon,
                                            QStyle::SP_TrashIcon,        QStyle::SP_DialogApplyButton,
                                            QStyle::SP_ComputerIcon,     QStyle::SP_FileDialogContentsView,
                                            QStyle::SP_DialogYesButton};
    for (int i = 0; i < 9; ++i) {
        if (i == 3 || i == 8)
            bar->addSeparator();
        bar->addAction(window.style()->standardIcon(icons[i]), QStringLiteral("Button"));
    }
}

void addStatusBar(QMainWindow& window)
{
    QStatusBar* bar = window.statusBar();
    bar->addWidget(new QLabel(QStringLiteral("Status")), 1);
    bar->addPermanentWidget(new QLabel(QStringLiteral("13 Dec 2026")));
    bar->addPermanentWidget(new QLabel(QStringLiteral("01:01:23")));
}

QWidget* sidePane()
{
    auto* pane = new QWidget;
    pane->setFixedWidth(160);
    auto* layout = new QVBoxLayout(pane);
    QFont bold = pane->font();
    bold.setBold(true);
    auto* logsCaption = new QLabel(QStringLiteral("Logs in File"));
    logsCaption->setFont(bold);
    layout->addWidget(logsCaption);
    auto* logs = new QTreeWidget;
    logs->setHeaderHidden(true);
    for (const char* log : {"B-1", "MW-1", "B-2"})
        logs->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(log)}));
    layout->addWidget(logs);
    auto* templatesCaption = new QLabel(QStringLiteral("Input/Output Templates"));
    templatesCaption->setFont(bold);
    layout->addWidget(templatesCaption);
    auto* hint = new QLabel(QStringLiteral("Select the template you want to use for input and output. You can change "
                                           "this at any time.\nRight click to customize templates."));
    hint->setWordWrap(true);
    QFont small = hint->font();
    small.setPointSizeF(6);
    hint->setFont(small);
    layout->addWidget(hint);
    auto* templates = new QTreeWidget;
    templates->setHeaderHidden(true);
    for (const char* group : {"Boring Logs", "Well Logs"}) {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromLatin1(group)});
        item->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("Standard Template")}));
        templates->addTopLevelItem(item);
        item->setExpanded(true);
    }
    templates->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("User Templates")}));
    layout->addWidget(templates);
    return pane;
}

QComboBox* editableCombo(const QString& text)
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->setEditText(text);
    return combo;
}

// The document window's first screen: three frames of header inputs, the figure and
// unit inputs, the note, the tab bar with the font size and the layer table.
QWidget* documentScreen()
{
    auto* document = new QWidget;
    auto* layout = new QVBoxLayout(document);
    auto* top = new QHBoxLayout;
    int input = 0;
    for (int frame = 0; frame < 3; ++frame) {
        auto* box = new QGroupBox(QStringLiteral("Frame %1").arg(frame + 1));
        auto* grid = new QGridLayout(box);
        const int inputs = frame == 0 ? 3 : frame == 1 ? 1 : 14;
        for (int i = 0; i < inputs; ++i, ++input) {
            grid->addWidget(new QLabel(QStringLiteral("Header %1").arg(input + 1)), i / 3, (i % 3) * 2);
            grid->addWidget(editableCombo(QStringLiteral("Header text %1").arg(input + 1)), i / 3, (i % 3) * 2 + 1);
        }
        if (frame == 2) {
            grid->addWidget(new QCheckBox(QStringLiteral("Auto.")), 5, 0);
            grid->addWidget(new QCheckBox(QStringLiteral("Auto.")), 5, 1);
        }
        if (frame < 2)
            top->addWidget(box);
        else
            layout->addLayout(top), layout->addWidget(box);
    }
    auto* figure = new QGridLayout;
    const char* const figureLabels[] = {"Figure No.", "X-Coord:", "Figure Date:", "Y-Coord:"};
    for (int i = 0; i < 4; ++i) {
        figure->addWidget(new QLabel(QString::fromLatin1(figureLabels[i])), i / 2, (i % 2) * 2);
        figure->addWidget(new QLineEdit(QStringLiteral("A-2")), i / 2, (i % 2) * 2 + 1);
    }
    for (int i = 0; i < 2; ++i) {
        figure->addWidget(new QLabel(QStringLiteral("Units")), i, 4);
        QComboBox* units = editableCombo(QStringLiteral("ft/in"));
        units->addItems({QStringLiteral("ft/in"), QStringLiteral("m/cm")});
        figure->addWidget(units, i, 5);
    }
    layout->addLayout(figure);
    auto* note = new QLabel(QStringLiteral("Note:  To enter data, use the tabs below and click the grids to display "
                                           "the data entry screen.  To edit a layer, click on that layer.  To insert "
                                           "or delete a layer, right click the layer number."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* tabRow = new QHBoxLayout;
    auto* tabs = new QTabBar;
    tabs->setExpanding(false);
    for (const char* tab : {"Soil Layers and Sublayers", "Samples and Remarks", "Images", "Well Completion"})
        tabs->addTab(QString::fromLatin1(tab));
    tabRow->addWidget(tabs);
    tabRow->addWidget(new QLabel(QStringLiteral("Log Font Size")));
    QComboBox* fontSize = editableCombo(QString());
    fontSize->addItem(QStringLiteral("Default"));
    for (int size = 4; size <= 14; ++size)
        fontSize->addItem(QString::number(size));
    tabRow->addWidget(fontSize);
    layout->addLayout(tabRow);
    // The layer table: 50 rows of 8 columns, the sample's 18 layers filled.
    auto* table = new QTableWidget(50, 8);
    for (int row = 0; row < 18; ++row)
        for (int col = 0; col < 8; ++col)
            table->setItem(row, col, new QTableWidgetItem(QStringLiteral("cell %1.%2").arg(row).arg(col)));
    layout->addWidget(table, 1);
    return document;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    const QRect area = window.screen()->availableGeometry();
    window.resize(area.width() * 9 / 10, area.height() * 9 / 10);
    window.move(area.center() - window.rect().center());
    addMenus(window);
    addToolBar(window);
    addStatusBar(window);
    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sidePane());
    auto* mdi = new QMdiArea;
    layout->addWidget(mdi, 1);
    window.setCentralWidget(central);
    QMdiSubWindow* child = mdi->addSubWindow(documentScreen());
    child->resize(870, 590);
    child->show();
    window.show();
    std::unique_ptr<ui::QuitWhenPainted> quitWhenPainted;
    if (qEnvironmentVariableIsSet("STRATIK_QUIT_WHEN_IDLE"))
        quitWhenPainted = std::make_unique<ui::QuitWhenPainted>(&window);
    return app.exec();
}
