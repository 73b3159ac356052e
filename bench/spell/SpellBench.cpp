// Times the spell checker on the shipped dictionary.txt, each part paired with a
// peer doing the same work in the same repetition; prints medians and the median
// of the paired ratios (ours / peer):
//  (a) loading the dictionary into the index (what a user waits on when a check
//      starts), beside Hunspell loading its en_US dictionary;
//  (b) finding the misspelled words of a 2,000-word log text (the sample document's
//      texts repeated, one word in ten changed by one letter), beside Hunspell
//      spelling the same words;
//  (c) the suggestions and best match of each stop, beside a scan of the whole word
//      list per misspelled word;
//  (d) the same text through the offscreen dialog, pressing "&Ignore" at each stop;
//  (e) dictionaries of 10,000, 100,000 and 1,000,000 words sharing one sound code:
//      loading and checking the text, and how the time grows per 10x of words;
//  (f) dictionaries of 2, 20 and 200 MB of varied words: loading, how the time
//      grows per 10x of bytes, and the memory the index holds per byte of file.
#include "spell/SpellWords.h"
#include "spell/clsWordTree.h"
#include "spell/SpellSession.h"
#include "spell/frmSpellCheck.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifdef STRATIK_HAVE_HUNSPELL
#include <hunspell/hunspell.hxx>
#endif

using namespace stratik;

namespace {

const QString kDictionary = QStringLiteral(STRATIK_BIN_DIR "/dictionary.txt");

double elapsedMs(const std::function<void()>& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Median of runs of body, in milliseconds.
double medianMs(int runs, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(elapsedMs(body));
    return median(times);
}

// Runs ours and the peer alternately; prints both medians and the median of the
// paired ratios.
void paired(const char* what, int runs, const std::function<void()>& ours, const char* peerName,
            const std::function<void()>& peer)
{
    std::vector<double> a, b, ratios;
    for (int i = 0; i < runs; ++i) {
        a.push_back(elapsedMs(ours));
        b.push_back(elapsedMs(peer));
        ratios.push_back(a.back() / b.back());
    }
    std::printf("%s: %.2f ms; %s %.2f ms; paired ratio %.2f (median of %d)\n", what, median(a), peerName, median(b),
                median(ratios), runs);
}

// The words of the sample document's free texts, in document order.
QStringList sampleWords()
{
    QFile file(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList words;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        for (const char* name : {"Value", "Description", "Remarks", "Label"}) {
            if (!a.hasAttribute(QLatin1String(name)) || (QLatin1String(name) == "Label" && xml.name() != u"Labels"))
                continue;
            QString word;
            for (QChar c : a.value(QLatin1String(name)).toString() + u' ') {
                if (isWordDivider(c)) {
                    if (!word.isEmpty())
                        words << word;
                    word.clear();
                } else {
                    word += c;
                }
            }
        }
    }
    return words;
}

// 2,000 words from the sample, one word in ten changed by one letter.
QStringList logWords(const QStringList& sample)
{
    QStringList words;
    for (int i = 0; i < 2000 && !sample.isEmpty(); ++i) {
        QString w = sample[i % sample.size()];
        if (i % 10 == 5 && w.size() > 1) {
            const int at = int(w.size()) / 2;
            w[at] = w[at] == u'e' ? u'a' : u'e';
        }
        words << w;
    }
    return words;
}

// count words sharing the code B000 (b followed by letters without a digit),
// written as a dictionary file with CR LF line ends.
QString sameCodeDictionary(const QString& dir, int count)
{
    const char letters[] = "aeiouyhw";
    std::string all;
    for (int n = 0; n < count; ++n) {
        all += 'b';
        for (int rest = n; rest > 0; rest /= 8)
            all += letters[rest % 8];
        all += "\r\n";
    }
    const QString path = dir + QStringLiteral("/same-code-%1.txt").arg(count);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(all.data(), qint64(all.size()));
    return path;
}

// A dictionary of about bytes bytes of varied lower-case words (3 to 14 letters,
// a fixed pseudo-random sequence), CR LF line ends.
QString variedDictionary(const QString& dir, qint64 bytes)
{
    std::string all;
    all.reserve(size_t(bytes) + 32);
    std::uint64_t state = 88172645463325252ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    while (qint64(all.size()) < bytes) {
        const int length = 3 + int(next() % 12);
        for (int i = 0; i < length; ++i)
            all += char('a' + next() % 26);
        all += "\r\n";
    }
    const QString path = dir + QStringLiteral("/varied-%1.txt").arg(bytes);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(all.data(), qint64(all.size()));
    return path;
}

// The process's resident set now, in MB (Linux).
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1 << 20) : 0;
}

// The words findNextMisspelledWord stops at in text, from the start.
int countMisspelled(const clsWordTree& tree, const QString& text)
{
    int n = 0;
    for (auto span = findNextMisspelledWord(tree, text, 0); span;
         span = findNextMisspelledWord(tree, text, span->start + span->length))
        ++n;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    clsWordTree tree;
    if (!LoadWords(kDictionary, tree)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(kDictionary));
        return 1;
    }
    const QStringList words = logWords(sampleWords());
    const QString text = words.join(u' ');
    double load = 0;
    {
        FILE* f = std::fopen("/proc/loadavg", "r");
        char buf[64] = {};
        if (f && std::fgets(buf, sizeof buf, f))
            std::printf("load average: %s", buf);
        if (f)
            std::fclose(f);
    }

#ifdef STRATIK_HAVE_HUNSPELL
    const char* aff = "/usr/share/hunspell/en_US.aff";
    const char* dic = "/usr/share/hunspell/en_US.dic";
    // (a) loading the dictionary.
    paired("(a) load dictionary.txt into the index", 21, [&] { LoadWords(kDictionary, tree); },
           "Hunspell loading en_US", [&] { Hunspell h(aff, dic); });
    std::printf("    (%lld words, %lld codes)\n", static_cast<long long>(tree.wordCount()),
                static_cast<long long>(tree.codeCount()));

    // (b) finding the misspelled words.
    Hunspell hunspell(aff, dic);
    std::vector<std::string> utf8;
    for (const QString& w : words)
        utf8.push_back(w.toStdString());
    int misspelled = 0, hunspellWrong = 0;
    paired("(b) find the misspelled words of the text", 21, [&] { misspelled = countMisspelled(tree, text); },
           "Hunspell spelling the same words", [&] {
               hunspellWrong = 0;
               for (const std::string& w : utf8)
                   hunspellWrong += !hunspell.spell(w);
           });
    std::printf("    (%lld words: %d misspelled for us, %d for Hunspell)\n", static_cast<long long>(words.size()),
                misspelled, hunspellWrong);
#else
    load = medianMs(21, [&] { LoadWords(kDictionary, tree); });
    std::printf("(a) load dictionary.txt into the index: %.2f ms (peer Hunspell: not built)\n", load);
    std::printf("(b) find the misspelled words: %.2f ms (peer Hunspell: not built)\n",
                medianMs(21, [&] { countMisspelled(tree, text); }));
#endif
    (void)load;

    // (c) the suggestions of each stop, beside a scan of the whole word list.
    QStringList wrong;
    for (auto span = findNextMisspelledWord(tree, text, 0); span;
         span = findNextMisspelledWord(tree, text, span->start + span->length))
        wrong << text.mid(span->start, span->length);
    std::vector<std::pair<QString, QString>> list;
    {
        QFile file(kDictionary);
        file.open(QIODevice::ReadOnly);
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString word = QString::fromUtf8(line).trimmed();
            if (!word.isEmpty())
                list.emplace_back(SoundEx(word), word);
        }
    }
    size_t offered = 0, scanned = 0;
    paired("(c) suggestions and best match at each stop", 11, [&] {
            offered = 0;
            for (const QString& w : wrong)
                offered += size_t(checkWord(tree, w).suggestions.size());
        },
        "whole-list scan per misspelled word", [&] {
            scanned = 0;
            for (const QString& w : wrong) {
                const QString code = SoundEx(w.toLower());
                QStringList suggestions;
                for (const auto& [c, word] : list)
                    if (c == code)
                        suggestions << word;
                scanned += size_t(suggestions.size());
            }
        });
    std::printf("    (%lld stops, %zu suggestions offered, %zu found by the scan)\n",
                static_cast<long long>(wrong.size()), offered, scanned);

    // (d) the dialog, pressing "&Ignore" at each stop.
    struct OneBox : SpellWindow {
        QLineEdit edit;
        QString spellText(const SpellPlace&) const override { return edit.text(); }
        void setSpellText(const SpellPlace&, const QString& t) override { edit.setText(t); }
        QRect showSpellWord(const SpellPlace&, WordSpan span) override
        {
            edit.setSelection(span.start, span.length);
            return {};
        }
        void leaveSpellText(const SpellPlace&) override { edit.deselect(); }
    } box;
    QWidget window;
    SpellSession session(&window, box, kDictionary);
    frmSpellCheck& dialog = *session.dialog();
    int stops = 0;
    QObject::connect(&dialog, &frmSpellCheck::answered, &dialog, [&] { ++stops; });
    const double viaDialog = medianMs(7, [&] {
        stops = 0;
        box.edit.setText(text);
        session.start({SpellPlace{1, -1, -1, QStringLiteral("Context")}});
        while (session.running())
            dialog.cmdSkip_Click();
    });
    std::printf("(d) the dialog, \"&Ignore\" at each of %d stops: %.1f ms (median of 7)\n", stops, viaDialog);

    // (e) one sound code for every word: time must grow with the words, not their square.
    QTemporaryDir dir;
    double previousLoad = 0, previousCheck = 0;
    for (const int count : {10000, 100000, 1000000}) {
        const QString path = sameCodeDictionary(dir.path(), count);
        clsWordTree same;
        const double loadMs = medianMs(5, [&] { LoadWords(path, same); });
        int stopsHere = 0;
        const double checkMs = medianMs(5, [&] { stopsHere = countMisspelled(same, text); });
        std::printf("(e) %7d words of one code: load %.2f ms, check the text %.2f ms (%d stops)", count, loadMs,
                    checkMs, stopsHere);
        if (previousLoad > 0)
            std::printf("; growth per 10x: load %.1f, check %.1f", loadMs / previousLoad, checkMs / previousCheck);
        std::printf("\n");
        previousLoad = loadMs;
        previousCheck = checkMs;
    }

    // (f) varied words, 2 to 200 MB: time and memory must grow with the bytes.
    previousLoad = 0;
    for (const qint64 mb : {2, 20, 200}) {
        const QString path = variedDictionary(dir.path(), mb << 20);
        const double before = residentMb();
        double held = 0;
        const double loadMs = medianMs(mb >= 200 ? 3 : 5, [&] {
            clsWordTree big;
            LoadWords(path, big);
            held = residentMb() - before;
        });
        QFile::remove(path);
        std::printf("(f) %3lld MB of varied words: load %.1f ms, index holds %.0f MB (%.1f bytes per byte)", mb,
                    loadMs, held, held / double(mb));
        if (previousLoad > 0)
            std::printf("; growth per 10x: %.1f", loadMs / previousLoad);
        std::printf("\n");
        previousLoad = loadMs;
    }
    return 0;
}
