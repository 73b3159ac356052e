// Writes the spell checker's dictionary: the word lists given, in order, one word a
// line, each lower-cased (only lower-case lines can match a checked word), blank
// lines and repeated words dropped (the first stays), UTF-8 with CR LF line ends.
// Usage: make_dictionary <output> <word list>...
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_dictionary <output> <word list>...\n");
        return 2;
    }
    QSet<QString> seen;
    QByteArray out;
    for (int i = 2; i < argc; ++i) {
        QFile list(QString::fromLocal8Bit(argv[i]));
        if (!list.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "make_dictionary: cannot read %s: %s\n", argv[i], qPrintable(list.errorString()));
            return 1;
        }
        const QStringList lines = QString::fromUtf8(list.readAll()).split(u'\n');
        for (const QString& line : lines) {
            const QString word = line.trimmed().toLower();
            if (word.isEmpty() || seen.contains(word))
                continue;
            seen.insert(word);
            out += word.toUtf8() + "\r\n";
        }
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "make_dictionary: cannot write %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
