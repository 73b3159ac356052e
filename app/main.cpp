// Entry point of the program: registers the XML component beside the program when
// it is not registered yet, then hands control to the start routine.
#include "core/HeadlessResponder.h"
#include "main/Startup.h"
#include "main/frmMain.h"

#include <NorvaneXml.h>
#include <com/server.h>
#include <registry/registry.h>
#include <ui/Dialogs.h>
#include <ui/QuitWhenPainted.h>

#include <QApplication>

#include <memory>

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
    std::unique_ptr<ui::QuitWhenPainted> quitWhenPainted;
    if (qEnvironmentVariableIsSet("STRATIK_QUIT_WHEN_IDLE"))
        quitWhenPainted = std::make_unique<ui::QuitWhenPainted>(mainWindow.get());
    return app.exec();
}
