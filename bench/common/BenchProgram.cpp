/*
 * Sets up the program's global state for benchmarks that have no main window. setUpProgramHome()
 * comes first, since it names the folders and registers the XML component; a BenchSession then
 * resets the state and opens a document window. The session fills global pointers and clears them
 * when it ends, so sessions must not overlap.
 */
#include "BenchProgram.h"

#include "document/WindowLog.h"
#include "document/frmDocument.h"
#include "render/PrintValues.h"
#include "render/HatchPattern.h"

#include <NorvaneXml.h>
#include <com/server.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <string>

namespace bench {

QString BenchLink::activeDocumentCaption() const { return stratik::commandDocumentCaption(); }

ui::Answer QuietResponder::message(const ui::MessageRequest& request)
{
    ++messages;
    texts << request.text;
    const bool asks = request.buttons == ui::Buttons::YesNo || request.buttons == ui::Buttons::YesNoCancel;
    return asks ? ui::Answer::Yes : ui::Answer::Ok;
}

BenchSession::BenchSession()
{
    // Installed first, so that quiet already answers while the state is reset and the window
    // built.
    previous_ = ui::setDialogResponder(&quiet);
    stratik::resetProgramState();
    stratik::resetPrintValues();
    stratik::mainForm = &link_;
    window_ = std::make_unique<stratik::frmDocument>();
    stratik::activeDocument = stratik::documentForm = window_.get();
}

BenchSession::~BenchSession()
{
    // The globals drop the window before it is destroyed; quiet still answers during that.
    stratik::activeDocument = stratik::documentForm = nullptr;
    stratik::mainForm = nullptr;
    window_.reset();
    ui::setDialogResponder(previous_);
}

bool setUpProgramHome(const QTemporaryDir& home)
{
    qputenv("STRATIK_HOME", home.path().toUtf8());
    qputenv("STRATIK_REGISTRY", (home.path() + "/registry").toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("templates"));
    QFile::copy(QStringLiteral(STRATIK_BIN_DIR_PATH "/hatch.ini"), home.path() + "/hatch.ini");
    stratik::hatchFile = home.path() + "/hatch.ini";
    // A missing hatch.ini is only reported; the setup goes on.
    if (!QFile::exists(stratik::hatchFile))
        std::fprintf(stderr, "%s missing: build the shipped_files target\n", STRATIK_BIN_DIR_PATH "/hatch.ini");
    std::string error;
    if (FAILED(com::ensureRegistered(std::string(STRATIK_BIN_DIR_PATH) + "/libNorvaneXml.so", CLSID_XmlFactory,
                                     &error))) {
        std::fprintf(stderr, "XML component not registered: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace bench
