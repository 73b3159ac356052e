// Times the spell checker on the shipped dictionary.txt:
//  (a) loading the dictionary into the index (what a user waits on when a check starts);
//  (b) checking a 2,000-word log text (the sample document's texts repeated, one
//      word in ten changed by one letter) with suggestions and the best match for
//      every misspelled word, through the checker functions;
//  (c) the same text through the offscreen dialog, pressing "&Ignore" at each stop.
// Peers: Hunspell (en_US) spelling the same words and suggesting for the misspelled
// ones, and a scan of the whole word list per misspelled word.
#include "spell/SpellWords.h"
#include "spell/clsWordTree.h"
#include "spell/frmSpellCheck.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#ifdef STRATIK_HAVE_HUNSPELL
#include <hunspell/hunspell.hxx>
#endif

using namespace stratik;

namespace {

const QString kDictionary = QStringLiteral(STRATIK_BIN_DIR "/dictionary.txt");

// Best of runs, in milliseconds.
double timeMs(int runs, const std::function<void()>& body)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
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

    // (a) loading the dictionary.
    const double load = timeMs(10, [&] { LoadWords(kDictionary, tree); });
    std::printf("(a) load dictionary.txt into the index: %.1f ms (%lld codes; target < 50 ms)\n", load,
                static_cast<long long>(tree.codeCount()));

    // (b) checking the text with suggestions through the checker functions.
    int misspelled = 0;
    QStringList wrong;
    const double check = timeMs(10, [&] {
        misspelled = 0;
        wrong.clear();
        for (auto span = findNextMisspelledWord(tree, text, 0); span;
             span = findNextMisspelledWord(tree, text, span->start + span->length)) {
            const QString word = text.mid(span->start, span->length);
            const WordCheck c = checkWord(tree, word);
            misspelled += c.misspelled();
            wrong << word;
        }
    });
    std::printf("(b) check %lld words, %d misspelled, suggestions and best match: %.2f ms (target < 100 ms)\n",
                static_cast<long long>(words.size()), misspelled, check);

    // Peer: a scan of the whole word list per misspelled word (codes computed once).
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
    size_t scanned = 0;
    const double scan = timeMs(3, [&] {
        scanned = 0;
        for (const QString& w : wrong) {
            const QString lower = w.toLower(), code = SoundEx(lower);
            QStringList suggestions;
            for (const auto& [c, word] : list)
                if (c == code)
                    suggestions << word;
            scanned += size_t(suggestions.size());
        }
    });
    std::printf("    peer, whole-list scan per misspelled word: %.2f ms (%zu suggestions), ratio %.1f x\n", scan,
                scanned, scan / check);

#ifdef STRATIK_HAVE_HUNSPELL
    Hunspell hunspell("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
    std::vector<std::string> utf8;
    for (const QString& w : words)
        utf8.push_back(w.toStdString());
    int hunspellWrong = 0;
    const double hun = timeMs(3, [&] {
        hunspellWrong = 0;
        for (const std::string& w : utf8)
            if (!hunspell.spell(w)) {
                ++hunspellWrong;
                hunspell.suggest(w);
            }
    });
    std::printf("    peer, Hunspell en_US spell + suggest: %.2f ms (%d misspelled), ratio %.1f x\n", hun,
                hunspellWrong, hun / check);
#else
    std::printf("    peer, Hunspell: not built (libhunspell-dev missing)\n");
#endif

    // (c) the dialog, pressing "&Ignore" at each stop.
    frmSpellCheck dialog(nullptr, kDictionary);
    QLineEdit edit;
    int stops = 0;
    QObject::connect(&dialog, &frmSpellCheck::wordShown, &dialog, [&] {
        ++stops;
        QTimer::singleShot(0, &dialog, [&] { dialog.cmdSkip_Click(); });
    });
    const double viaDialog = timeMs(3, [&] {
        stops = 0;
        edit.setText(text);
        edit.setCursorPosition(0);
        dialog.SpellCheck(&edit, QStringLiteral("Context"));
    });
    std::printf("(c) the dialog, \"&Ignore\" at each of %d stops: %.1f ms\n", stops, viaDialog);
    return 0;
}
