// Entry point of the program: registers the XML component beside the program when
// it is not registered yet, then hands control to the start routine.
#include "core/HeadlessResponder.h"
#include "main/Startup.h"
#include "main/frmMain.h"

#include <NorvaneXml.h>
#include <com/server.h>
#include <registry/registry.h>
#include <ui/Dialogs.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

// For timing start-up as a whole process: says "idle" on standard output and quits at
// the first idle of the event loop after a widget of window has painted (what the
// user sees first), so the peer it is timed against does the same work.
class QuitWhenPainted : public QObject {
public:
    explicit QuitWhenPainted(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_ && watched->isWidgetType() && window_ &&
            static_cast<QWidget*>(watched)->window() == window_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [] {
                std::fputs("idle\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without a display nobody could answer a message box: messages go to
    // standard error and Log.txt, and the program goes on.
    stratik::HeadlessResponder headless;
    if (stratik::runningWithoutDisplay())
        ui::setDialogResponder(&headless);
    std::string error;
    const std::string library = QCoreApplication::applicationDirPath().toStdString() + "/libNorvaneXml.so";
    if (FAILED(com::ensureRegistered(library, CLSID_NorvaneXml, &error))) {
        // Usually the registry file could not be written: name it and the system's reason.
        const std::string why = registry::lastWriteFailure();
        const QString file = QString::fromStdString(registry::registryFile());
        ui::messageBox(QStringLiteral("The XML component could not be registered") +
                           (file.isEmpty() ? QString() : QStringLiteral(" in the registry file \"") + file + u'"') +
                           QStringLiteral(": ") + QString::fromStdString(why.empty() ? error : why) + u'.',
                       ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Stratik"));
    }
    const std::unique_ptr<stratik::frmMain> mainWindow = stratik::Main(app.arguments());
    std::unique_ptr<QuitWhenPainted> quitWhenPainted;
    if (qEnvironmentVariableIsSet("STRATIK_QUIT_WHEN_IDLE"))
        quitWhenPainted = std::make_unique<QuitWhenPainted>(mainWindow.get());
    return app.exec();
}
