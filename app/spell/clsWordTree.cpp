#include "spell/clsWordTree.h"

#include "spell/SpellWords.h"

#include "core/WholeFile.h"

#include <file/ReplaceFile.h>
#include <text/utf.h>

#include <QFile>

#include <algorithm>
#include <new>

namespace stratik {
namespace {

// A dictionary is a word list: one over 1 GiB is refused rather than indexed
// (its indices are 32-bit, and its text alone would take twice that in memory).
constexpr qint64 kMaxDictionaryBytes = qint64(1) << 30;

std::u16string upperKey(QStringView code)
{
    std::u16string key(code.utf16(), size_t(code.size()));
    for (char16_t& c : key)
        c = QChar::toUpper(c);
    return key;
}

} // namespace

std::vector<QString> clsWordTree::Bucket::toVector() const
{
    std::vector<QString> words;
    words.reserve(size_t(count_));
    for (QStringView w : *this)
        words.push_back(w.toString());
    return words;
}

std::optional<std::size_t> clsWordTree::flatIndex(QStringView code)
{
    if (code.size() != 4 || code[0].unicode() >= 0x80)
        return std::nullopt;
    std::size_t index = QChar::toUpper(code[0].unicode());
    for (qsizetype i = 1; i < 4; ++i) {
        const char16_t digit = code[i].unicode();
        if (digit < u'0' || digit > u'6')
            return std::nullopt;
        index = index * 7 + (digit - u'0');
    }
    return index;
}

std::uint32_t clsWordTree::findBucket(QStringView code) const
{
    if (const auto flat = flatIndex(code))
        return flatCodes_.empty() ? kNone : flatCodes_[*flat];
    const auto it = codes_.find(upperKey(code));
    return it == codes_.end() ? kNone : it->second;
}

std::uint32_t clsWordTree::bucketOf(QStringView code)
{
    const auto newBucket = [this] {
        buckets_.push_back({kNone, kNone, 0});
        return std::uint32_t(buckets_.size() - 1);
    };
    if (const auto flat = flatIndex(code)) {
        if (flatCodes_.empty())
            flatCodes_.assign(kFlatCodes, kNone);
        std::uint32_t& bucket = flatCodes_[*flat];
        if (bucket == kNone)
            bucket = newBucket();
        return bucket;
    }
    const auto [it, added] = codes_.try_emplace(upperKey(code), kNone);
    if (added)
        it->second = newBucket();
    return it->second;
}

std::uint32_t clsWordTree::hashOf(std::uint32_t bucket, QStringView w)
{
    // FNV-1a over the code units, then a Fibonacci multiply so the high bits,
    // which pick the slot, depend on every unit.
    std::uint64_t h = 14695981039346656037ull ^ bucket;
    for (const QChar c : w)
        h = (h ^ c.unicode()) * 1099511628211ull;
    return std::uint32_t((h * 0x9E3779B97F4A7C15ull) >> 32);
}

std::size_t clsWordTree::slotOf(std::uint32_t bucket, QStringView w, std::uint32_t hash) const
{
    const std::size_t mask = table_.size() - 1;
    std::size_t slot = hash >> (32 - tableBits_);
    for (; table_[slot].word; slot = (slot + 1) & mask) {
        const std::uint32_t index = table_[slot].word - 1;
        if (table_[slot].hash == hash && bucketOfWord_[index] == bucket && word(index) == w)
            break;
    }
    return slot;
}

void clsWordTree::reserveTable(std::size_t entries)
{
    // At most three quarters full.
    int bits = std::max(tableBits_, 6);
    while ((std::size_t(1) << bits) * 3 < entries * 4)
        ++bits;
    if (bits == tableBits_)
        return;
    tableBits_ = bits;
    std::vector<Slot> old(std::size_t(1) << bits);
    old.swap(table_);
    const std::size_t mask = table_.size() - 1;
    for (const Slot& entry : old) {
        if (!entry.word)
            continue;
        std::size_t slot = entry.hash >> (32 - tableBits_);
        while (table_[slot].word)
            slot = (slot + 1) & mask;
        table_[slot] = entry;
    }
}

void clsWordTree::link(std::uint32_t bucket, std::uint32_t start, std::uint32_t length)
{
    const auto index = std::uint32_t(spans_.size());
    spans_.push_back({start, length});
    bucketOfWord_.push_back(bucket);
    next_.push_back(kNone);
    BucketEnds& ends = buckets_[bucket];
    (ends.count ? next_[ends.last] : ends.first) = index;
    ends.last = index;
    ++ends.count;
}

void clsWordTree::index(std::uint32_t word, std::uint32_t hash)
{
    // A repeated word is in the table already.
    Slot& slot = table_[slotOf(bucketOfWord_[word], this->word(word), hash)];
    if (!slot.word) {
        slot = {word + 1, hash};
        ++tableUsed_;
    }
}

void clsWordTree::Add(QStringView code, QStringView w)
{
    // Indices are 32-bit: a tree already holding four billion characters takes no more.
    if (quint64(chars_.size()) + quint64(w.size()) >= kNone || spans_.size() + 1 >= kNone)
        return;
    const auto start = std::uint32_t(chars_.size());
    // The store may move: copy the word first in case it is a view into it.
    const std::u16string copy(w.utf16(), size_t(w.size()));
    chars_ += copy;
    const std::uint32_t bucket = bucketOf(code);
    link(bucket, start, std::uint32_t(copy.size()));
    reserveTable(tableUsed_ + 1);
    const auto added = std::uint32_t(spans_.size() - 1);
    index(added, hashOf(bucket, word(added)));
}

std::optional<clsWordTree::Bucket> clsWordTree::GetCodeNode(QStringView code) const
{
    const std::uint32_t bucket = findBucket(code);
    if (bucket == kNone)
        return std::nullopt;
    return Bucket(this, buckets_[bucket].first, buckets_[bucket].count);
}

bool clsWordTree::contains(QStringView code, QStringView w) const
{
    const std::uint32_t bucket = findBucket(code);
    return bucket != kNone && !table_.empty() && table_[slotOf(bucket, w, hashOf(bucket, w))].word != 0;
}

bool clsWordTree::fileLines(std::u16string text)
{
    if (quint64(text.size()) >= kNone)
        return false;
    *this = clsWordTree();
    chars_ = std::move(text);
    const QStringView all(chars_.data(), qsizetype(chars_.size()));
    const auto lines = std::size_t(std::count(chars_.begin(), chars_.end(), u'\n')) + 1;
    spans_.reserve(lines);
    bucketOfWord_.reserve(lines);
    next_.reserve(lines);
    std::vector<std::uint32_t> hashes;
    hashes.reserve(lines);
    // First, in file order: each line's place, bucket and hash.
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? all.size() : end + 1;
        if (end < 0)
            end = all.size();
        if (end > start && all[end - 1] == u'\r')
            --end;
        const QStringView line = all.sliced(start, end - start);
        const SoundExCode code = soundexCode(line);
        const std::uint32_t bucket = bucketOf(QStringView(code.data(), 4));
        link(bucket, std::uint32_t(start), std::uint32_t(line.size()));
        hashes.push_back(hashOf(bucket, line));
        start = next;
    }
    // Then the hash table. For a large file it is far larger than the caches, so
    // each word's slot is fetched some words ahead: the misses overlap instead of
    // each waiting for memory, and the time per word stays flat as files grow.
    reserveTable(hashes.size());
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (i + kAhead < hashes.size())
            __builtin_prefetch(&table_[hashes[i + kAhead] >> (32 - tableBits_)]);
        index(std::uint32_t(i), hashes[i]);
    }
    return true;
}

bool LoadWords(const QString& dictionaryFile, clsWordTree& tree, QString* error)
{
    tree = clsWordTree();
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // A FIFO or folder in the dictionary's place is refused by name, never waited on.
    QFile file;
    if (QString why; !openRegularFile(file, dictionaryFile, &why))
        return fail(why);
    if (file.size() > kMaxDictionaryBytes)
        return fail(QStringLiteral("the file is larger than 1 GiB"));
    try {
        std::u16string text;
        {
            // The file's bytes go before the index is built: a large dictionary
            // then never holds both in memory.
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return fail(file.errorString());
            if (bytes.size() > kMaxDictionaryBytes)
                return fail(QStringLiteral("the file is larger than 1 GiB"));
            text = text::utf8ToUtf16(std::string_view(bytes.constData(), size_t(bytes.size())));
        }
        if (!tree.fileLines(std::move(text)))
            return fail(QStringLiteral("the file is larger than 1 GiB"));
    } catch (const std::bad_alloc&) {
        tree = clsWordTree();
        return fail(QStringLiteral("not enough memory to load it"));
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
