// Fills a 1 by 10 inch column at 600 dpi with every material of the fill table, on the
// recording surface and on the printer backend (a PDF in a temporary folder), and
// prints the time per column for each. A 500-foot log has about a hundred such fills;
// the aim is under 2 ms per fill on the printer so fills never dominate a page.
#include "print/PrintJobState.h"
#include "print/PrintValues.h"
#include "render/FillPrimitives.h"
#include "render/HatchPattern.h"
#include "render/MaterialFill.h"

#include <NorvaneXml.h>
#include <com/server.h>
#include <draw/PrinterSurface.h>
#include <draw/RecordingSurface.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

const char* const kMaterials[] = {
    "Bentonite", "Bentonite (powder)", "User1", "User2", "User3", "Granite", "Unused", "Other", "Asphalt", "Grout",
    "Concrete", "SP", "SW", "SP-SM", "SW-SM", "SW-SC", "SP-SC", "SM", "SC", "SC/SM", "SM-ML", "SM-MH", "SC-CL",
    "SC-CH", "ML", "MH", "ML-MH", "OL", "OH", "OL-OH", "CL", "CH", "CL/ML", "CL-ML", "CH-MH", "CL-CH", "CL-OL",
    "CH-OH", "GP", "GW", "GM", "GC", "GC/GM", "GP-GM", "GW-GM", "GP-GC", "GW-GC", "GM-ML", "GM-MH", "GC-CL",
    "GC-CH"};

// Milliseconds per fill of a 1 by 10 inch column, the best of a few rounds.
double msPerFill(draw::DrawingSurface& surface, const char* name)
{
    constexpr int kRounds = 3;
    double best = 1e300;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        stratik::HatchBox(surface, 600, 600, 1200, 6600, QString::fromLatin1(name));
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("STRATIK_HOME", home.path().toUtf8());
    qputenv("STRATIK_REGISTRY", (home.path() + "/registry").toUtf8());
    std::string error;
    if (FAILED(com::ensureRegistered(std::string(STRATIK_BIN_DIR_PATH) + "/libNorvaneXml.so", CLSID_XmlFactory,
                                     &error)))
        std::fprintf(stderr, "XML component not registered (%s): pattern fills draw nothing\n", error.c_str());
    stratik::hatchFile = QStringLiteral(STRATIK_BIN_DIR_PATH "/hatch.ini");
    stratik::resetPrintValues();
    stratik::legendSymbols << "" << "Granite" << "Unused";
    stratik::printJob.hatchSize = 25;

    draw::RecordingSurface recorder(600, 8.5, 11, draw::kPixels);
    draw::PrinterSettings settings;
    settings.pdfFileName = home.path() + "/bench.pdf";
    draw::PrinterSurface printer(settings);
    printer.setScaleMode(draw::kPixels);

    std::printf("%-20s %12s %12s\n", "material", "recorder ms", "printer ms");
    double worst = 0, total = 0;
    for (const char* name : kMaterials) {
        const double rec = msPerFill(recorder, name);
        recorder.clearLines();
        const double prn = msPerFill(printer, name);
        printer.NewPage();
        worst = std::max(worst, prn);
        total += prn;
        std::printf("%-20s %12.3f %12.3f\n", name, rec, prn);
    }
    printer.EndDoc();
    std::printf("printer: mean %.3f ms per fill, worst %.3f ms (aim: under 2 ms)\n",
                total / std::size(kMaterials), worst);
    return 0;
}
