/*
 * Makes dense boring logs out of random numbers and checks the words read back from their printed
 * pages. generate() writes a document's XML and, beside it, keeps the plain texts that went in, so
 * that a caller can look for them on paper. expectPagesLegible() checks that words stay clear of
 * each other, of their columns' edges and of pictures, while expectTextsOnce() checks that a box
 * holds the expected texts, each once, and tells where they start. depthBeside() and yOfDepth()
 * use the job's page plan to set such a position against a depth. The vocabulary lists are indexed
 * by random draws, so changing their order or length changes the logs a seed gives.
 */
#include "CrowdedLogs.h"

#include "render/PagePlan.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace crowded {
namespace {

const QStringList kWords = {"silty", "SAND", "clayey", "GRAVEL", "lean", "CLAY", "fine", "coarse", "grained",
                            "moist", "wet", "dense", "loose", "stiff", "brown", "gray", "olive", "mottled",
                            "trace", "organics", "with", "and", "subrounded", "angular", "cobbles", "roots",
                            "laminated", "weathered", "fragments", "micaceous", "plasticity", "medium", "low",
                            "high", "cemented", "zones", "lenses", "partings", "slickensided", "oxidized"};
// Words typed on other keyboards: degrees, micrometres, diameters, accents.
const QStringList kForeignWords = {"10°", "to", "15°", "bedding,", "<2 µm", "Ø50", "Gneiß", "éboulis", "naïve"};
const QStringList kSoils = {"SM", "CL", "ML", "SP", "SW", "GP", "GW", "SC", "CH", "MH", "GM", "SP-SM", "CL-ML"};
const QStringList kConsistency = {"loose", "medium dense", "dense", "very dense", "soft", "stiff", "very stiff"};
const QStringList kPictureColumns = {"Material Description", "Laboratory 1", "Laboratory 2", "Laboratory 3",
                                     "Laboratory 4", "Remarks"};
const QStringList kJustify = {"Left", "Center", "Right"};

// The ampersand has to be replaced first, or the entities put in after it would be escaped again,
// &quot; becoming &amp;quot;. Line breaks and tabs go in as character references because an XML
// parser turns the bare characters into spaces inside an attribute.
QString xmlText(QString text)
{
    return text.replace("&", "&amp;")
        .replace("\"", "&quot;")
        .replace("<", "&lt;")
        .replace("\r\n", "&#13;&#10;")
        .replace("\t", "&#9;");
}

// A text of about length characters, in words of the vocabulary; with line breaks,
// an unbroken word of 80 characters, or tabs and foreign words where asked.
QString wordsOf(Numbers& n, int length, bool lineBreaks, bool longWord, bool tabs)
{
    QString text;
    // The long word's place is drawn from the first half of the text, for length 100 somewhere
    // below 50; -1 means none. The lower bound of 1 keeps the draw's range from being zero for
    // very short texts.
    const int longAt = longWord ? int(n.next(quint32(std::max(1, length / 2)))) : -1;
    // The length is tested before each word, so a text may run past it by the last word, and a
    // length of 0 gives an empty text.
    while (text.size() < length) {
        if (!text.isEmpty()) {
            if (lineBreaks && n.next(9) == 0)
                text += QStringLiteral("\r\n");
            else if (tabs && n.next(4) == 0)
                text += QLatin1Char('\t');
            else
                text += QLatin1Char(' ');
        }
        // The opening word, which no vocabulary list holds, doubles as the mark that the long word
        // is already in, so it goes in once.
        if (longAt >= 0 && text.size() >= longAt && !text.contains(QLatin1String("Interbedded"))) {
            QString word = QStringLiteral("Interbedded");
            while (word.size() < 80)
                word += kWords[qsizetype(n.next(quint32(kWords.size())))].toLower();
            // Whole words are added until 80 is reached or passed, then the surplus is cut off to
            // make it exactly 80.
            text += word.left(80);
            continue;
        }
        if (tabs && n.next(5) == 0)
            text += kForeignWords[qsizetype(n.next(quint32(kForeignWords.size())))];
        else
            text += kWords[qsizetype(n.next(quint32(kWords.size())))];
    }
    return text;
}

} // namespace

GeneratedLog generate(const LogShape& c, const QString& folder)
{
    // All random choices come from this one sequence, so a draw added, removed or skipped by a
    // setting changes what is drawn after it.
    Numbers n(c.seed);
    GeneratedLog log;
    QString layers;
    double top = c.start;
    for (int k = 0; k < c.layers; ++k) {
        GeneratedLayer layer;
        layer.top = top;
        layer.description = wordsOf(n, int(n.between(c.shortest, c.longest)), c.lineBreaks,
                                    c.longWords && n.next(3) == 0, c.tabs);
        // The first layer is Known without a draw; of the others about one in four is Inferred.
        const QString type = k > 0 && n.next(4) == 0 ? "Inferred (- -)" : "Known (---)";
        layer.soil = kSoils[qsizetype(n.next(quint32(kSoils.size())))];
        layer.consistency = kConsistency[qsizetype(n.next(quint32(kConsistency.size())))];
        layers += QStringLiteral("<Data Top=\"%1\" Type=\"%2\" Bottom=\"\" Soil_Type=\"%3\" Consistency=\"%4\" "
                                 "Description=\"%5\" FontSize=\"Default\"></Data>")
                      .arg(top)
                      .arg(type, layer.soil, layer.consistency, xmlText(layer.description));
        log.layers << layer;
        // Tops are kept to a tenth of a foot, 7.27 becoming 7.3, and the rounded value is where
        // the next layer starts, so the layers join without gaps.
        top = std::round((top + n.between(c.thinnest, c.thickest)) * 10) / 10;
    }
    // The foot of the last layer; samples, well, pictures and total depth are all laid out against
    // it.
    const double total = top;
    if (c.end == LogShape::BottomRow) {
        layers += QStringLiteral("<Data Top=\"%1\" Type=\"Bottom\" Bottom=\"\" Soil_Type=\"\" Consistency=\"\" "
                                 "Description=\"Bottom of Boring.\" FontSize=\"Default\"></Data>")
                      .arg(total);
        // Recorded as a layer as well, so that log.layers holds every description in the document.
        log.layers << GeneratedLayer{total, QStringLiteral("Bottom of Boring."), {}, {}};
    }

    QString samples;
    // Writes the row and records the sample in one step, which keeps document and record in
    // agreement. The remarks are escaped for the XML only; the record keeps them as they should
    // print.
    auto sample = [&](const GeneratedSample& s, const QString& type) {
        samples += QStringLiteral("<Data Top=\"%1\" Type=\"%2\" Number=\"%3\" Length=\"%4\" Blows=\"%5\" "
                                  "Consistency=\"\" Lab1=\"%6\" Lab2=\"%7\" Lab3=\"\" Lab4=\"\" Lab5=\"\" Lab6=\"\" "
                                  "Lab7=\"\" Remarks=\"%8\" Style=\"Normal\" Offset=\"0\" FontSize=\"Default\"></Data>")
                       .arg(s.top)
                       .arg(type, s.label)
                       .arg(s.length)
                       .arg(s.blows, s.lab1, s.lab2, xmlText(s.remarks));
        log.samples << s;
    };
    int number = 0;
    // A fixed spacing gives, from 0 with 5, samples at 2.5, 7.5, 12.5 and so on; otherwise each
    // gap is drawn between 2 and 8 feet. The loop ends a foot short of the bottom.
    for (double depth = c.start + 2.5; depth < total - 1;
         depth += c.samplesEvery > 0 ? c.samplesEvery : n.between(2, 8)) {
        GeneratedSample s;
        // Tops go to the nearest half foot, 6.3 becoming 6.5. The running depth stays unrounded,
        // so the rounding does not add up.
        s.top = std::round(depth * 2) / 2;
        s.label = QStringLiteral("S-%1").arg(++number);
        const QString type = n.next(2) ? "SPT" : "Modified California";
        s.blows = n.next(7) == 0 ? QStringLiteral("WOH-WOH-%1").arg(n.next(9))
                                 : QStringLiteral("%1-%2-%3").arg(n.next(20)).arg(n.next(30)).arg(n.next(40));
        s.lab1 = QString::number(10 + n.next(30));
        // A nonzero draw leaves the value blank, so about one sample in three has a second lab
        // value.
        s.lab2 = n.next(3) ? QString() : QString::number(90 + n.next(40));
        // With remarks set to 60 the texts aim at 30 to 60 characters. Without it about three in
        // four are blank and the rest are short lab results.
        if (c.remarks > 0)
            s.remarks = wordsOf(n, int(n.between(c.remarks / 2, c.remarks)), false, false, c.tabs);
        else
            s.remarks = n.next(4) ? QString() : QStringLiteral("LL=%1, PI=%2").arg(20 + n.next(30)).arg(n.next(25));
        sample(s, type);
    }
    if (c.samplesTogether) {
        // Two samples at one depth and a third 0.2 feet below compete for the same space. They are
        // appended after the loop, so they stand last in the document whatever their depth, with
        // the numbering carried on.
        const double at = c.start + 10;
        sample({at, 18, QStringLiteral("S-%1").arg(++number), "3-4-6", "29", "102", "-200=52%"}, "SPT");
        sample({at, 18, QStringLiteral("S-%1").arg(++number), "5-6-7", "31", "", "UC=2,150 psf"}, "SPT");
        sample({at + 0.2, 18, QStringLiteral("S-%1").arg(++number), "8-11-14", "27", "98", "LL=31, PI=6"},
               "Modified California");
    }

    QString water = c.waterClose ? QStringLiteral("%1 ft ATD, %2 ft after 24 hours").arg(c.start + 14.5).arg(c.start + 14.2)
                                 : QStringLiteral("%1 ft ATD").arg(c.start + 12);
    log.waterLabels = c.waterClose ? QStringList{"(ATD)", "(after 24 hours)"} : QStringList{"(ATD)"};
    // This replaces the water text and labels chosen above, waterClose included. With 30 the
    // levels are 30.5, 30 and 29.5 feet.
    if (c.waterAtFoot > 0) {
        // Three levels at a sheet's foot, the last of them on it.
        water = QStringLiteral("%1 ft ATD, %2 ft after 24 hours, %3 ft measured on 3/27/2024")
                    .arg(c.waterAtFoot + 0.5)
                    .arg(c.waterAtFoot)
                    .arg(c.waterAtFoot - 0.5);
        log.waterLabels = QStringList{"3/27/2024", "(ATD)", "(after 24 hours)"};
    }
    QString labels;
    double depth = c.start;
    for (int k = 0; k < c.wellLabels; ++k) {
        static const QStringList to = {"Center", "Pipe 1", "Left Fill", "Right Fill", "Right Edge"};
        const QString text = wordsOf(n, int(n.between(5, 45)), false, false, false);
        // Every fourth at the depth of the one before.
        if (k % 4 != 3)
            depth = std::round(n.between(c.start, total) * 2) / 2;
        labels += QStringLiteral("<Labels Depth=\"%1\" PointsTo=\"%2\" Label=\"%3\" FontSizeOverride=\"Default\">"
                                 "</Labels>")
                      .arg(depth)
                      .arg(to[qsizetype(n.next(quint32(to.size())))], xmlText(text));
        log.wellLabels << text;
    }
    QString images;
    if (c.pictures) {
        // A wide and a tall picture, in every column that takes them.
        QImage wide(300, 120, QImage::Format_RGB32), tall(100, 260, QImage::Format_RGB32);
        wide.fill(Qt::gray);
        tall.fill(Qt::darkGray);
        const QString widePath = folder + "/wide.png", tallPath = folder + "/tall.png";
        // A folder that can't be written to shows up here, rather than later as pictures missing
        // from the page.
        EXPECT_TRUE(wide.save(widePath) && tall.save(tallPath));
        int k = 0;
        // k takes the columns in turn and switches between the wide and the tall file, while
        // justification and height, 1 to 4, are drawn.
        for (double depth = c.start + 1; depth < total - 2; depth += n.between(3, 9), ++k)
            images += QStringLiteral("<Data Top=\"%1\" Column=\"%2\" Justify=\"%3\" Height=\"%4\" Filename=\"%5\">"
                                     "</Data>")
                          .arg(std::round(depth * 10) / 10)
                          .arg(kPictureColumns[k % kPictureColumns.size()],
                               kJustify[qsizetype(n.next(quint32(kJustify.size())))])
                          .arg(1 + n.next(4))
                          .arg(k % 2 ? tallPath : widePath);
    }
    // NoEnd leaves the total depth blank, so neither the header nor a Bottom row tells where the
    // boring ends.
    const QString totalDepth = c.end == LogShape::NoEnd ? QString() : QStringLiteral("%1 feet").arg(total);
    // %6, the total depth, fills three places: the pipe's depth, the foot of its slotted section
    // and the foot of the sand. The slotted section takes the last 10 feet, or starts at 0 in a
    // shallower boring.
    log.document =
        QStringLiteral(
            "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"%1\" FontSizeOverride=\"Default\">"
            "<Units Input=\"ft/in\" Output=\"ft/in\"></Units><Figure Number=\"A-9\" Date=\"\"></Figure>"
            "<Header><Data Index=\"1\" Value=\"Crowded log %1\"></Data><Data Index=\"4\" Value=\"C-1\"></Data>"
            "<Data Index=\"8\" Value=\"%2\"></Data><Data Index=\"16\" Value=\"%3\"></Data>"
            "<Data Index=\"17\" Value=\"212.5 feet\"></Data></Header>"
            "<HeaderChecks><Sampler Auto=\"0\"></Sampler><Depth Auto=\"0\"></Depth></HeaderChecks>"
            "<Soil_Layers>%4</Soil_Layers><Samples>%5</Samples><Images>%9</Images>"
            "<Well_Completion txtCasing0=\"\" txtCasing1=\"\" txtStickup=\"\" txtStickup2=\"\" "
            "txtStickupProtector=\"\" OffsetDepth=\"0\" chkDoubleCasing=\"0\">"
            "<Pipe1 Enabled=\"1\" Depth=\"%6\" WellBox=\"0\" EndCap=\"1\"><SlottedSections Top=\"%7\" Bottom=\"%6\">"
            "</SlottedSections></Pipe1><Pipe2 Enabled=\"0\" Depth=\"\" WellBox=\"0\" EndCap=\"0\"></Pipe2>"
            "<Backfill Top=\"0\" Bottom=\"%6\" Backfill=\"Sand\"></Backfill>%8</Well_Completion>"
            "</Dataset></Document>")
            .arg(QLatin1String(c.name), water, totalDepth, layers, samples)
            .arg(total)
            .arg(std::max(0.0, total - 10))
            .arg(labels, images);
    return log;
}

void expectPagesLegible(const QString& name, const QList<Word>& words, const PageChecks& checks)
{
    expectWordsApart(name, words, checks.footerWords);
    expectWordsInColumns(name, words, checks.columns, checks.firstLogPage);
    for (const Word& w : words)
        for (const QRectF& picture : checks.pictures.value(w.page))
            EXPECT_FALSE(w.box.intersects(picture.adjusted(0.5, 0.5, -0.5, -0.5)))
                << name.toStdString() << ": under a picture: " << describe(w).toStdString();
}

// Puts the box's words in reading order, joins their letters without spaces and uses that stream
// up from the front, one expected text at a time. Line wraps and spacing therefore don't matter,
// but foreign words in between do. The result runs parallel to expected.texts; an entry stays
// empty if its text was blank or not found.
QList<std::optional<TextStart>> expectTextsOnce(const QString& name, const QList<Word>& words,
                                                const ExpectedTexts& expected)
{
    const std::string where = name.toStdString() + ", " + expected.what.toStdString();
    // The box's words in reading order: page by page, line by line, left to right.
    QList<const Word*> in;
    for (const Word& w : words) {
        // A word belongs to the box its centre lies in, and pages without a box are passed over.
        // The "(cont.)" marks are dropped since they are no part of the texts.
        if (!expected.boxes.contains(w.page) || !expected.boxes[w.page].contains(w.box.center()) ||
            w.text == QLatin1String("(cont.)"))
            continue;
        bool other = false;
        for (const QRectF& r : expected.leftOut.value(w.page))
            other = other || r.contains(w.box.center());
        if (!other)
            in << &w;
    }
    // Sorting goes in two steps because "nearly the same height" is not a consistent order for a
    // sort. Words are first put by page and top, then cut into lines and each line sorted from
    // left to right.
    std::stable_sort(in.begin(), in.end(), [](const Word* a, const Word* b) {
        return a->page != b->page ? a->page < b->page : a->box.top() < b->box.top();
    });
    for (qsizetype first = 0; first < in.size();) {
        // Tops are measured from the line's first word, not from the previous one, so small steps
        // can't chain two lines together: 100, 100.8 and 101.4 make one line, 102 begins the next.
        qsizetype last = first + 1;
        while (last < in.size() && in[last]->page == in[first]->page &&
               in[last]->box.top() - in[first]->box.top() < 1.5)
            ++last;
        std::stable_sort(in.begin() + first, in.begin() + last,
                         [](const Word* a, const Word* b) { return a->box.left() < b->box.left(); });
        first = last;
    }
    // Their letters in a row, each knowing its word.
    QString stream;
    // Has one entry for each letter of stream, the index in the sorted list of the word it came
    // from.
    QList<int> wordOf;
    for (int i = 0; i < in.size(); ++i)
        for (const QChar ch : in[i]->text)
            if (!ch.isSpace()) {
                stream += ch;
                wordOf << i;
            }
    static const QRegularExpression space(QStringLiteral("\\s"));
    QStringList bare;
    QList<int> left;
    for (int k = 0; k < expected.texts.size(); ++k) {
        bare << QString(expected.texts[k]).remove(space);
        // A text without letters is never looked for; it would match everywhere and use up
        // nothing.
        if (!bare.last().isEmpty())
            left << k;
    }
    // A match has to stop where a printed word stops, so "S-1" is not found in "S-12".
    auto endsWord = [&](qsizetype at) { return at >= stream.size() || wordOf[at] != wordOf[at - 1]; };
    // The longest text not yet found that the letters from at spell, whole words.
    auto textAt = [&](qsizetype at) {
        // The longest match wins, so "lean CLAY" does not take the start of "lean CLAY wet". Of
        // equal texts the earlier one is taken, which hands out duplicates in the order given.
        int best = -1;
        for (int k : left)
            if (stream.mid(at, bare[k].size()) == bare[k] && endsWord(at + bare[k].size()) &&
                (best < 0 || bare[k].size() > bare[best].size()))
                best = k;
        return best;
    };
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    QList<std::optional<TextStart>> starts(expected.texts.size());
    for (qsizetype at = 0; at < stream.size();) {
        const int firstWord = wordOf[at];
        int k = textAt(at);
        QString tie;
        qsizetype tieLetters = 0;
        // Ties are tried only after a direct match fails, so a text that itself begins with such a
        // word is still found whole.
        if (k < 0 && expected.ties) {
            // A tie: one word ending in a colon ("S-3:"), or a number and one ("12.5 ft:").
            const QString& one = in[firstWord]->text;
            if (one.endsWith(u':')) {
                tie = one;
            } else if (firstWord + 1 < in.size() && number.match(one).hasMatch() &&
                       in[firstWord + 1]->text.endsWith(u':')) {
                tie = one + QLatin1Char(' ') + in[firstWord + 1]->text;
            }
            // The stream has no spaces, so "12.5 ft:" counts as 7 letters to skip.
            tieLetters = QString(tie).remove(u' ').size();
            if (!tie.isEmpty())
                k = textAt(at + tieLetters);
        }
        // There is no sure place to take up the search again, so the first stray word ends it. The
        // texts not reached by then are reported below as well.
        if (k < 0) {
            QStringList next;
            for (int i = firstWord; i < std::min<int>(firstWord + 12, in.size()); ++i)
                next << in[i]->text;
            ADD_FAILURE() << where << ": words printed that no expected text holds there, at "
                          << describe(*in[firstWord]).toStdString() << ": " << next.join(' ').toStdString();
            break;
        }
        // The start is that of the tie where there is one, since the tie is the first thing
        // printed for the text.
        starts[k] = TextStart{in[firstWord]->page, in[firstWord]->box.top(), tie};
        // Once found, a text is no longer on offer, so a second printing of it fails as unexpected
        // words.
        left.removeOne(k);
        at += tieLetters + bare[k].size();
    }
    for (int k : left)
        ADD_FAILURE() << where << ": not printed whole: \"" << expected.texts[k].left(80).toStdString() << "\"";
    return starts;
}

// Word positions are in points and the plan's are not, hence the division by kPoint. A page the
// plan lacks gives NaN, which makes any ordinary comparison with it false.
double depthBeside(const stratik::JobPlan& plan, int logPage, double top)
{
    const stratik::PagePlan* sheet = plan.page(logPage);
    return sheet ? sheet->depthAt(top / kPoint) : std::nan("");
}

// The way back from depthBeside(): a depth to its height on the page in points, again NaN for a
// page the plan lacks.
double yOfDepth(const stratik::JobPlan& plan, int logPage, double depth)
{
    const stratik::PagePlan* sheet = plan.page(logPage);
    return sheet ? sheet->y(depth) * kPoint : std::nan("");
}

} // namespace crowded
