#include "BenchProgram.h"

#include "document/WindowLog.h"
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
    return request.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
}

bool setUpProgramHome(const QTemporaryDir& home)
{
    qputenv("STRATIK_HOME", home.path().toUtf8());
    qputenv("STRATIK_REGISTRY", (home.path() + "/registry").toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("templates"));
    QFile::copy(QStringLiteral(STRATIK_BIN_DIR_PATH "/hatch.ini"), home.path() + "/hatch.ini");
    stratik::hatchFile = home.path() + "/hatch.ini";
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
