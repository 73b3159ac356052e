// Entry point of the program. Start-up proper hands control to the start routine;
// until that exists the program opens its empty frame window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setWindowTitle("Stratik");
    frame.resize(900, 650);
    frame.show();
    return app.exec();
}
