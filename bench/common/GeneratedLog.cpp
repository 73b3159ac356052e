/*
 * Builds the input of the benchmarks: the XML text of a boring log of a chosen depth and layer
 * spacing, with samples, pictures and a well, and a template to draw it with. Everything is
 * computed from loop counters, so the same shape and folder give the same text on every run.
 * generatedLog() also writes the pictures its text refers to, so the folder must exist and stay
 * until the log has been drawn.
 */
#include "GeneratedLog.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <iterator>
#include <utility>

namespace bench {

namespace {

constexpr int kDeepLayers = 100000;

} // namespace

LogShape shapeOf(const QString& name)
{
    if (name == QLatin1String("deep"))
        return {kDeepLayers, 1, 6};
    // Any other name is read as a number; a name that is none gives 0.
    return {name.toInt(), 2, 40};
}

namespace {

QString attr(const QString& name, const QString& value)
{
    QString escaped = value;
    // The ampersand goes first, or those of the entities added after it would be escaped again:
    // a"b becomes a&quot;b, not a&amp;quot;b.
    escaped.replace('&', "&amp;").replace('"', "&quot;").replace('<', "&lt;");
    // Both texts go into one arg() call, so a %1 inside the value is not taken for a place to
    // fill.
    return QStringLiteral(" %1=\"%2\"").arg(name, escaped);
}

QString words(int count, int seed)
{
    static const char* const kWords[] = {"silty",  "SAND",   "with",    "gravel", "brown",  "moist", "dense",
                                         "fine",   "to",     "coarse",  "grained", "trace", "clay",  "lenses",
                                         "gray",   "wet",    "medium",  "stiff",  "lean",   "CLAY",  "oxidized"};
    QStringList out;
    // The seed picks the starting word and each step moves on by three, wrapping at the end of the
    // list: seed 1 begins with fine, grained, lenses.
    for (int i = 0; i < count; ++i)
        out << QLatin1String(kWords[(seed * 7 + i * 3) % std::size(kWords)]);
    return out.join(' ');
}

} // namespace

QString generatedLog(const QString& folder, const LogShape& shape)
{
    const int feet = shape.feet;
    const QString depthText = QStringLiteral("%1 feet").arg(feet);
    static const char* const kSoils[] = {"SM", "CL", "SP", "ML", "GW", "SW-SM", "CH", "GP", "SC", "MH"};
    static const char* const kTypes[] = {"Known (---)", "Inferred (- -)", "Known (---)", "Queried (-?-)"};
    static const char* const kSamplers[] = {"SPT", "Modified California", "Shelby Tube", "Grab Sample"};
    QString x = "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"BENCH-1\" FontSizeOverride=\"Default\">"
                "<Template Name=\"Bench\"></Template><Units Input=\"ft/in\" Output=\"ft/in\"></Units>"
                "<Figure Number=\"A-1\" Date=\"June 2026\"></Figure><Header>";
    const std::pair<int, const char*> header[] = {
        {1, "Benchmark project"}, {4, "BENCH-1"}, {8, "14.5 ft ATD, 12.0 ft after 24 hours"},
        {16, "total"},            {17, "212.5 feet"}};
    for (const auto& [index, value] : header)
        x += "<Data" + attr("Index", QString::number(index)) +
             attr("Value", index == 16 ? depthText : QLatin1String(value)) + "></Data>";
    x += "</Header><HeaderChecks><Sampler Auto=\"0\"></Sampler><Depth Auto=\"0\"></Depth></HeaderChecks><Soil_Layers>";
    // The division drops the remainder: 500 feet at a spacing of 2 give 250 layers, with tops from
    // 0 to 498. The closing Bottom entry follows at 500.
    for (int i = 0; i < feet / shape.layerSpacing; ++i)
        x += "<Data" + attr("Top", QString::number(shape.layerSpacing * i)) + attr("Type", kTypes[i % 4]) +
             attr("Bottom", "") + attr("Soil_Type", kSoils[i % 10]) +
             attr("Consistency", i % 2 ? "medium dense" : "stiff") +
             attr("Description", words(shape.descriptionWords, i)) + attr("FontSize", "Default") + "></Data>";
    x += "<Data" + attr("Top", QString::number(feet)) + " Type=\"Bottom\" Soil_Type=\"\"" +
         attr("Description", "Bottom of Boring at " + depthText) + "></Data>";
    x += "</Soil_Layers><Samples>";
    // One sample every 5 feet, starting at 1: a 500-foot log has 100 of them, the last at 496.
    for (int i = 0; i < feet / 5; ++i) {
        x += "<Data" + attr("Top", QString::number(5 * i + 1)) + attr("Type", kSamplers[i % 4]) +
             attr("Number", QString::number(i + 1)) + attr("Length", "18") + attr("Blows", "5-8-12") +
             attr("Consistency", "");
        for (int lab = 1; lab <= 7; ++lab)
            x += attr(QStringLiteral("Lab%1").arg(lab), lab % 2 ? QStringLiteral("%1").arg(10 + i % 20) : "45:12");
        x += attr("Remarks", words(12, i)) + attr("Style", "Normal") + attr("Offset", "0") +
             attr("FontSize", "Default") + "></Data>";
    }
    x += "</Samples><Images>";
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The unnamed painter ends with this statement, so the drawing is complete before the picture
    // is saved.
    QPainter(&picture).drawEllipse(20, 20, 360, 260);
    for (int i = 0; i < 10; ++i) {
        const QString file = folder + QStringLiteral("/picture%1.png").arg(i);
        picture.save(file);
        // Whole-number arithmetic: at 500 feet the pictures stand at 10, 60 and so on to 460.
        // Below 10 feet they all land at 0.
        x += "<Data" + attr("Top", QString::number(feet / 10 * i + feet / 50)) +
             attr("Column", i % 2 ? "Remarks" : "Material Description") + attr("Justify", "Center") +
             attr("Height", "4") + attr("Filename", file) + "></Data>";
    }
    // The well of the 500-foot log, scaled to the log's depth.
    const double scale = feet / 500.0;
    // In a 1000-foot log the scale is 2, so the pipe end given as 480 lies at 960.
    auto at = [&](double depth) { return QString::number(depth * scale); };
    x += "</Images><Well_Completion txtCasing0=\"214.5\" txtCasing1=\"214\" txtStickup=\"2\" txtStickup2=\"1.5\" "
         "txtStickupProtector=\"3\" OffsetDepth=\"0\" chkDoubleCasing=\"0\">"
         "<Pipe1 Enabled=\"1\"" + attr("Depth", at(480)) + " WellBox=\"1\" EndCap=\"1\">"
         "<SlottedSections" + attr("Top", at(400)) + attr("Bottom", at(480)) + "></SlottedSections></Pipe1>"
         "<Pipe2 Enabled=\"1\"" + attr("Depth", at(300)) + " WellBox=\"1\" EndCap=\"1\">"
         "<SlottedSections" + attr("Top", at(250)) + attr("Bottom", at(300)) + "></SlottedSections></Pipe2>";
    const std::pair<int, const char*> fills[] = {{0, "Concrete"},  {2, "Grout"}, {200, "Bentonite (chips)"},
                                                 {240, "Sand"},    {310, "Grout"}, {390, "Sand"}};
    // Each fill ends where the next begins, which leaves no gaps; the last runs to 490, a little
    // below the longer pipe's end at 480.
    for (size_t k = 0; k < std::size(fills); ++k)
        x += "<Backfill" + attr("Top", at(fills[k].first)) +
             attr("Bottom", at(k + 1 < std::size(fills) ? fills[k + 1].first : 490)) +
             attr("Backfill", fills[k].second) + "></Backfill>";
    // Twenty labels from 3 to 478 before scaling, pointing in turn at the right fill and at pipe
    // 1.
    for (int i = 0; i < 20; ++i)
        x += "<Labels" + attr("Depth", at(25 * i + 3)) + attr("PointsTo", i % 2 ? "Pipe 1" : "Right Fill") +
             attr("Label", words(6, i)) + attr("FontSizeOverride", "Default") + "></Labels>";
    x += "</Well_Completion></Dataset></Document>";
    return x;
}

bool writeTemplate(const QString& path)
{
    QFile in(QStringLiteral(STRATIK_SOURCE_DIR_PATH "/shipped/files/templates/Standard Well Log.tpl"));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(in.readAll());
    // Switches on whatever the shipped template has disabled under this attribute. Both
    // replacements match exact text and change nothing where it does not occur.
    text.replace(QStringLiteral("Enabled=\"No\""), QStringLiteral("Enabled=\"Yes\""));
    text.replace(QStringLiteral("Range1=\"25\" Range2=\"34\""), QStringLiteral("Range1=\"20\" Range2=\"30\""));
    QFile out(path);
    // The old contents of path are replaced; an empty text counts as a failure.
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) > 0;
}

} // namespace bench
