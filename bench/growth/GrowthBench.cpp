// How the time of the paths users wait on grows with their input, at sizes up to 10, 100
// and 1000 times apart:
//   - opening a log of n layers (the dataset loader filling a document window);
//   - printing a log whose one description holds n bytes (to a PDF), of words and of
//     one unbroken word, with the peak memory of a print of each size beside its time;
//   - printing the key page of a template whose legend holds n items (to a PDF);
//   - CompressSubtree on a node of n children (the XML component);
//   - GetXml of a document whose DOCTYPE declares n entities, referenced ten times each.
// For each size it prints the median of its runs and the growth per 10 times the input
// (near 10 for work linear in its input, near 100 for quadratic work), beside a peer
// doing the same work the usual way, in the same run, the two in pairs, in turn first,
// on a heap that keeps what is freed (bench/common/PairedTiming.h): pugixml parsing
// the file and reading every layer, Qt wrapping the same text into the same column and
// printing every line of it to a PDF file, page after page,
// pugixml reading the legend's items and Qt drawing their texts on a PDF page, zlib
// deflating the node's XML text, pugixml writing the same document. A size whose first
// run takes over a minute ends its path: the larger sizes are reported as not measured.
//
// Peak memory is measured in a child process per size (this program run again with
// --print-once), which loads the log and prints it once: the high-water mark of its
// resident memory (VmHWM) at the end, and how far the print raised it
// above the mark before the print (the program, Qt and the loaded log).
#include "BenchProgram.h"
#include "core/TemplateState.h"
#include "PairedTiming.h"
#include "core/ProgramState.h"
#include "document/DatasetLoader.h"
#include "document/WindowLog.h"
#include "document/frmDocument.h"
#include "print/MaterialLegend.h"
#include "print/PrintJob.h"
#include "print/SamplerLegend.h"
#include "render/HatchPattern.h"
#include "render/PrintValues.h"

#include <NorvaneXml.h>
#include <com/server.h>
#include <draw/PrinterSettings.h>
#include <ui/DialogResponder.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextLayout>

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kGiveUpSeconds = 60;

double seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// The medians of runs of work and of its peer, in pairs, in turn first, each run of
// work after its own untimed setUp, after one untimed pair that warms both on the heap
// that keeps what is freed (neither pays first touches the other does not); the first
// run alone when it takes longer than a minute (the caller then stops growing the input).
struct Medians {
    double work = 0, peer = 0;
    bench::Spread ratio;
};
Medians pairedMedians(int runs, const std::function<void()>& setUp, const std::function<void()>& work,
                      const std::function<void()>& peer)
{
    setUp();
    const double first = seconds(work);
    if (first > kGiveUpSeconds)
        return {first, seconds(peer), {}};
    seconds(peer);
    std::vector<double> times, peerTimes, ratios;
    for (int i = 0; i < runs; ++i) {
        const bool peerFirst = i % 2;
        const double before = peerFirst ? seconds(peer) : 0;
        setUp();
        times.push_back(seconds(work));
        peerTimes.push_back(peerFirst ? before : seconds(peer));
        ratios.push_back(times.back() / std::max(peerTimes.back(), 1e-9));
    }
    return {bench::spreadOf(times).median, bench::spreadOf(peerTimes).median, bench::spreadOf(ratios)};
}

struct Path {
    const char* name;
    const char* unit;
    std::vector<long> sizes;
    // Prepares size (untimed) and returns the work and its peer's work.
    std::function<void(long)> prepare;
    std::function<void()> work, peer;
    std::function<void()> reset = [] {};
    // What to print after the times of a size (its peak memory), when given.
    std::function<QString(long)> extra = {};
};

// The growth of a time per 10 times the input, from its growth between two sizes.
double perTenTimes(double growth, long size, long previousSize)
{
    return std::pow(growth, 1 / std::log10(double(size) / double(previousSize)));
}

// Paths whose name holds this text run alone (the program's one argument).
QString onlyPaths;

void run(const Path& path)
{
    if (!QString::fromLatin1(path.name).contains(onlyPaths))
        return;
    std::printf("\n%s\n%12s %12s %10s %12s %10s %10s %13s%s\n", path.name, path.unit, "median s", "growth", "peer s",
                "growth", "ratio", "middle half", path.extra ? "  PDF: peak MB, added   preview: peak MB, added" : "");
    double previous = 0, previousPeer = 0;
    long previousSize = 0;
    for (long size : path.sizes) {
        if (previous > kGiveUpSeconds) {
            std::printf("%12ld  not measured: the size before took over %.0f s\n", size, kGiveUpSeconds);
            continue;
        }
        path.prepare(size);
        const int runs = size == path.sizes.back() ? 3 : 5;
        const Medians m = pairedMedians(runs, path.reset, path.work, path.peer);
        const double t = m.work, p = m.peer;
        const QByteArray extra = path.extra ? path.extra(size).toUtf8() : QByteArray();
        const QByteArray ratio = m.ratio.median > 0 ? QString::asprintf("%10.2f %6.2f-%-6.2f", m.ratio.median, m.ratio.low,
                                                                         m.ratio.high).toLatin1()
                                                    : QString::asprintf("%10.2f %13s", t / p, "(one run)").toLatin1();
        if (previous > 0)
            std::printf("%12ld %12.4f %10.1f %12.4f %10.1f %s%s\n", size, t, perTenTimes(t / previous, size, previousSize),
                        p, perTenTimes(p / previousPeer, size, previousSize), ratio.constData(), extra.constData());
        else
            std::printf("%12ld %12.4f %10s %12.4f %10s %s%s\n", size, t, "", p, "", ratio.constData(), extra.constData());
        std::fflush(stdout);
        previous = t;
        previousPeer = p;
        previousSize = size;
    }
}

QString words(long bytes)
{
    static const char* const kWords[] = {"silty", "SAND", "with", "gravel", "brown", "moist", "dense", "fine",
                                         "to",    "coarse", "grained", "trace", "clay", "lenses", "gray", "wet"};
    QString text;
    text.reserve(bytes + 16);
    for (int i = 0; text.size() < bytes; ++i)
        text += QLatin1String(kWords[i % 16]) + QLatin1Char(' ');
    text.truncate(bytes);
    return text;
}

// One unbroken word of n bytes.
QString unbroken(long bytes)
{
    QString text = words(bytes);
    text.remove(u' ');
    while (text.size() < bytes)
        text += text.left(bytes - text.size());
    return text;
}

// The high-water mark of this process's resident memory (VmHWM: unlike getrusage's
// ru_maxrss, it does not carry over the parent's mark through fork and exec).
long maxResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

QString document(long layers, const QString& description)
{
    QString rows;
    rows.reserve(layers * 90);
    for (long i = 0; i < layers; ++i)
        rows += QStringLiteral("<Data Top=\"%1\" Type=\"\" Bottom=\"\" Soil_Type=\"%2\" Consistency=\"\" "
                               "Description=\"%3\" FontSize=\"\"></Data>")
                    .arg(i * 0.1)
                    .arg(i % 2 ? "SM" : "CL")
                    .arg(description);
    return QStringLiteral("<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"B-1\">"
                          "<Units Input=\"ft/in\" Output=\"ft/in\"></Units><Header><Data Index=\"16\" Value=\"10\">"
                          "</Data></Header><Soil_Layers>") +
           rows + QStringLiteral("</Soil_Layers></Dataset></Document>");
}

// The peers' page: a PDF at 600 dpi in 7-point Liberation Sans, as the log's text prints.
void drawOnPeerPage(const QString& file, const std::function<void(QPainter&)>& draw)
{
    QPdfWriter writer(file);
    writer.setResolution(600);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(7);
    painter.setFont(font);
    draw(painter);
}

// The usual way to print a long text in a column over as many pages as it takes: Qt
// lays it out in lines of the column's width (at words, or anywhere), and each line is
// drawn below the one before, on a new page when the page is full.
void printWrappedOnPages(const QString& file, const QString& text, QTextOption::WrapMode wrap)
{
    QPdfWriter writer(file);
    writer.setResolution(600);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(7);
    QTextLayout layout(text, font, &writer);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    const double width = 2.7 * 600, height = 9 * 600;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    QPainter painter(&writer);
    double top = 0;  // of the page, in the layout
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (line.y() + line.height() - top > height) {
            writer.newPage();
            top = line.y();
        }
        line.draw(&painter, QPointF(0, -top));
    }
}

QString readFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    bench::keepFreedMemory();
    QApplication app(argc, argv);
    QTemporaryDir home;
    if (!bench::setUpProgramHome(home))
        return 1;
    const QString templ = home.path() + "/templates/Bench.tpl";
    QFile::copy(QStringLiteral(STRATIK_SOURCE_DIR_PATH "/shipped/files/templates/Standard Boring Log.tpl"), templ);

    bench::BenchSession session;
    stratik::frmDocument& window = session.window();
    // The next print goes to pdf: a file chosen for a print is for that print only.
    auto choosePdf = [](const QString& pdf) {
        draw::PrinterSettings settings;
        settings.pdfFileName = pdf;
        stratik::printerChoice() = settings;
    };
    // Loads a log whose description is the one the printing paths use.
    auto loadDescription = [&](const QString& description, const QString& file, const QString& pdf) {
        writeFile(file, document(1, description).toUtf8());
        QString loadError;
        window.cleardata();
        stratik::loadxml(window, file, 0, &loadError);
        window.setCaption(file);
        choosePdf(pdf);
    };
    stratik::buildSamplerLegend(templ, stratik::activeHeaderCaptions(), stratik::currentTemplate());
    stratik::buildMaterialLegend(templ, stratik::currentTemplate());
    if (argc == 5 && QByteArray(argv[1]) == "--print-once") {
        const long bytes = std::atol(argv[2]);
        loadDescription(QByteArray(argv[3]) == "unbroken" ? unbroken(bytes) : words(bytes), home.path() + "/once.stk",
                        home.path() + "/once.pdf");
        const long before = maxResidentKb();
        stratik::printLogs({.pages = stratik::PrintPages::Log, .preview = QByteArray(argv[4]) == "preview"});
        std::printf("%ld %ld\n", maxResidentKb(), before);
        return 0;
    }
    if (argc == 2)
        onlyPaths = QString::fromLocal8Bit(argv[1]);
    const QString file = home.path() + "/bench.stk";
    const QString pdf = home.path() + "/bench.pdf";
    std::printf("Growth of the time per 10 times the input: near 10 is linear, near 100 quadratic.\n"
                "Medians of 5 runs (3 at the largest size), each paired with a run of the peer, in turn first, after an "
                "untimed pair;\nratio = the median of the paired ratios (the path's time over its peer's). Load: %s\n",
                bench::loadAverage().c_str());

    // Opening a log of n layers, beside pugixml reading the same rows.
    run({"Opening a log of n layers (peer: pugixml parse and read of every layer)", "layers",
         {100, 1000, 10000, 100000},
         [&](long n) { writeFile(file, document(n, QStringLiteral("Silty sand, brown, moist")).toUtf8()); },
         [&] {
             QString loadError;
             stratik::loadxml(window, file, 0, &loadError);
         },
         [&] {
             pugi::xml_document xml;
             xml.load_file(file.toLocal8Bit().constData());
             std::vector<std::string> cells;
             for (pugi::xml_node row : xml.child("Document").child("Dataset").child("Soil_Layers").children("Data"))
                 for (pugi::xml_attribute a : row.attributes())
                     cells.emplace_back(a.value());
         },
         [&] { window.cleardata(); }});

    // Printing a log whose one description holds n bytes, beside Qt wrapping the same
    // text into the description column's width and printing all its lines, page after
    // page, to a PDF file.
    QString text;
    for (const bool words_ : {true, false}) {
        const char* kind = words_ ? "words" : "unbroken";
        // The peak of a print to PDF and of a preview, each in a child of its own.
        auto peak = [&](long n) {
            QString figures;
            for (const char* where : {"pdf", "preview"}) {
                QProcess child;
                child.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--print-once"), QString::number(n), QString::fromLatin1(kind),
                             QString::fromLatin1(where)});
                child.waitForFinished(-1);
                const QStringList kb = QString::fromUtf8(child.readAllStandardOutput()).split(u' ');
                if (kb.size() != 2) {
                    figures += QStringLiteral("   (no figure)");
                    continue;
                }
                const double peakMb = kb[0].toDouble() / 1024, addedMb = (kb[0].toDouble() - kb[1].toDouble()) / 1024;
                figures += QString::asprintf(" %8.0f %8.0f", peakMb, addedMb);
            }
            return figures;
        };
        run({words_ ? "Printing a description of n bytes of words to PDF (peer: Qt word wrap into the column, every line printed)"
                    : "Printing a description of one unbroken word of n bytes to PDF (peer: Qt wrap anywhere, every line printed)",
             "bytes",
             {10000, 100000, 1000000, 10000000},
             [&](long n) {
                 text = words_ ? words(n) : unbroken(n);
                 loadDescription(text, file, pdf);
             },
             [&] { stratik::printLogs({stratik::PrintPages::Log}); },
             [&] {
                 printWrappedOnPages(home.path() + "/peer.pdf", text,
                                     words_ ? QTextOption::WordWrap : QTextOption::WrapAnywhere);
             },
             [&] { choosePdf(pdf); },
             peak});
    }

    // Printing the key page of a template whose abbreviations legend holds n items
    // (the last column of a legend takes every item left, so all n are drawn).
    const QString standard = readFile(templ);
    run({"Printing the key page of a legend of n items to PDF (peer: pugixml reading the items, QPainter drawing their texts on a PDF page)", "items",
         {1000, 10000, 100000},
         [&](long n) {
             QString items;
             for (long i = 0; i < n; ++i)
                 items += QStringLiteral("<Item Label=\"T%1\" Description=\"Test %1, a description of several "
                                         "words\" BoxedText=\"\" BoxSizeText=\"\"></Item>\n")
                              .arg(i);
             QString text = standard;
             const qsizetype legend = text.indexOf(QStringLiteral("FIELD AND LABORATORY TEST ABBREVIATIONS"));
             const qsizetype at = text.indexOf(QStringLiteral("</DescriptionFont>"), legend) + 18;
             writeFile(templ, text.insert(at, QLatin1Char('\n') + items).toUtf8());
         },
         [&] { stratik::printLogs({stratik::PrintPages::Key}); },
         [&] {
             // The usual way: read the items with pugixml and draw each label and
             // description, one under another, on a PDF page.
             pugi::xml_document xml;
             xml.load_file(templ.toLocal8Bit().constData());
             drawOnPeerPage(home.path() + "/peer.pdf", [&](QPainter& painter) {
                 double y = 600;
                 for (pugi::xml_node box : xml.document_element().child("Key").children("TextBox"))
                     for (pugi::xml_node item : box.children("Item")) {
                         painter.drawText(QPointF(60, y), QString::fromUtf8(item.attribute("Label").value()));
                         painter.drawText(QPointF(600, y), QString::fromUtf8(item.attribute("Description").value()));
                         y += 70;
                     }
             });
         },
         [&] { choosePdf(pdf); }});
    writeFile(templ, standard.toUtf8());

    // CompressSubtree on a node of n children, beside zlib deflating the same XML text.
    INorvaneXml* node = nullptr;
    std::string xmlText;
    auto bstr = [](const char16_t* s) { return SysAllocString(reinterpret_cast<const OLECHAR*>(s)); };
    BSTR childTag = bstr(u"Data"), childText = bstr(u"silty sand");
    run({"CompressSubtree on a node of n children (peer: zlib deflating the same XML text)", "children",
         {100, 1000, 10000, 100000},
         [&](long n) {
             xmlText.clear();
             for (long i = 0; i < n; ++i)
                 xmlText += "<Data>silty sand</Data>";
         },
         [&] { node->CompressSubtree(); },
         [&] {
             uLongf size = compressBound(uLong(xmlText.size()));
             std::vector<Bytef> out(size);
             compress2(out.data(), &size, reinterpret_cast<const Bytef*>(xmlText.data()), uLong(xmlText.size()), 6);
         },
         [&] {
             if (node)
                 node->Release();
             CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml,
                              reinterpret_cast<void**>(&node));
             const long n = long(xmlText.size() / 23);
             for (long i = 0; i < n; ++i) {
                 INorvaneXml* child = nullptr;
                 node->NewChild(childTag, childText, &child);
                 if (child)
                     child->Release();
             }
         }});
    // GetXml of a document declaring n entities, each referenced ten times, beside
    // pugixml writing the same document (where the references are plain text).
    std::u16string entityXml;
    pugi::xml_document entityPeer;
    run({"GetXml of a document declaring n entities, 10 references each (peer: pugixml writing it)", "entities",
         {1000, 10000, 40000},
         [&](long n) {
             std::string text = "<!DOCTYPE r [";
             for (long i = 0; i < n; ++i)
                 text += "<!ENTITY e" + std::to_string(i) + " \"v\">";
             text += "]><r>";
             for (long i = 0; i < n; ++i) {
                 text += "<p>";
                 for (long k = 0; k < 10; ++k)
                     text += "&e" + std::to_string((i * 7 + k) % n) + "; ";
                 text += "</p>";
             }
             text += "</r>";
             entityXml.assign(text.begin(), text.end());
             entityPeer.load_string(text.c_str());
             if (node)
                 node->Release();
             CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml,
                              reinterpret_cast<void**>(&node));
             BSTR xml = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(entityXml.data()), UINT(entityXml.size()));
             LONG ok = 0;
             node->LoadXml(xml, &ok);
             SysFreeString(xml);
         },
         [&] {
             BSTR xml = nullptr;
             node->GetXml(&xml);
             SysFreeString(xml);
         },
         [&] {
             std::ostringstream out;
             entityPeer.save(out, "", pugi::format_raw);
         }});
    if (node)
        node->Release();
    SysFreeString(childTag);
    SysFreeString(childText);
    ui::setDialogResponder(nullptr);
    return 0;
}
