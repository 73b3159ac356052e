#include "spell/clsWordTree.h"

#include "spell/SpellWords.h"

#include <file/ReplaceFile.h>
#include <text/utf.h>

#include <QFile>

namespace stratik {

void clsWordTree::Add(const QString& code, const QString& word)
{
    buckets_[code.toUpper()].push_back(word);
}

const clsWordTree::Bucket* clsWordTree::GetCodeNode(const QString& code) const
{
    const auto it = buckets_.constFind(code.toUpper());
    return it == buckets_.cend() ? nullptr : &it.value();
}

bool LoadWords(const QString& dictionaryFile, clsWordTree& tree, QString* error)
{
    tree = clsWordTree();
    QFile file(dictionaryFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const std::u16string all = text::utf8ToUtf16(std::string_view(bytes.constData(), size_t(bytes.size())));
    const QStringView content(all.data(), qsizetype(all.size()));
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? content.size() : end + 1;
        if (end < 0)
            end = content.size();
        if (end > start && content[end - 1] == u'\r')
            --end;
        const QString line = content.sliced(start, end - start).toString();
        tree.Add(SoundEx(line), line);
        start = next;
    }
    return true;
}

bool appendWord(const QString& dictionaryFile, const QString& word, QString* error)
{
    platform::file::Failure why;
    if (platform::file::appendLine(QFile::encodeName(dictionaryFile).toStdString(), word.toStdString() + "\r\n",
                                   &why))
        return true;
    if (error)
        *error = QString::fromLocal8Bit(why.text.c_str());
    return false;
}

} // namespace stratik
