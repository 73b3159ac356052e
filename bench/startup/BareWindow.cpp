// The peer of the start-up benchmark: a bare Qt main window with what the program's
// first screen holds (an MDI area, two trees, one child window with the log's tables),
// quitting as soon as its event loop first runs dry.
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1000, 700);
    auto* mdi = new QMdiArea;
    window.setCentralWidget(mdi);
    for (const char* title : {"Logs in File", "Input/Output Templates"}) {
        auto* dock = new QDockWidget(QString::fromLatin1(title));
        auto* tree = new QTreeWidget;
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("item")}));
        dock->setWidget(tree);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    // The document window: eighteen header inputs and the log's tables with their sizes.
    auto* document = new QWidget;
    auto* layout = new QVBoxLayout(document);
    for (int i = 0; i < 18; ++i) {
        auto* input = new QComboBox;
        input->setEditable(true);
        layout->addWidget(input);
    }
    auto* tabs = new QTabWidget;
    const int tables[][2] = {{50, 8}, {50, 18}, {2, 6}, {25, 3}, {25, 3}, {100, 4}, {100, 5}};
    for (const auto& size : tables)
        tabs->addTab(new QTableWidget(size[0], size[1]), QStringLiteral("table"));
    layout->addWidget(tabs);
    mdi->addSubWindow(document)->show();
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
