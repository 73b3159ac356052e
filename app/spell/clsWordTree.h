#pragma once
// The dictionary's words in buckets keyed by their sound code, and the dictionary
// file they come from (one word per line, CR LF line ends, UTF-8).
//
// The words live in one character store (a loaded file's text is that store, line
// ends and all), so a word costs its characters and a few indices: a dictionary of
// hundreds of megabytes loads in time and memory proportional to its size. Whether
// a word is filed is one hash lookup, however many words share its code.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace stratik {

class clsWordTree {
    static constexpr std::uint32_t kNone = UINT32_MAX;

public:
    // The words filed under one code, in the order they were added (the same word
    // may stand twice). A view: valid until the tree changes.
    class Bucket {
    public:
        class Iterator {
        public:
            QStringView operator*() const { return tree_->word(index_); }
            Iterator& operator++()
            {
                index_ = tree_->next_[index_];
                return *this;
            }
            bool operator!=(const Iterator& other) const { return index_ != other.index_; }

        private:
            friend class Bucket;
            Iterator(const clsWordTree* tree, std::uint32_t index) : tree_(tree), index_(index) {}
            const clsWordTree* tree_;
            std::uint32_t index_;
        };

        qsizetype size() const { return count_; }
        Iterator begin() const { return {tree_, first_}; }
        Iterator end() const { return {tree_, kNone}; }
        std::vector<QString> toVector() const;

    private:
        friend class clsWordTree;
        Bucket(const clsWordTree* tree, std::uint32_t first, qsizetype count) : tree_(tree), first_(first), count_(count) {}
        const clsWordTree* tree_;
        std::uint32_t first_;
        qsizetype count_;
    };

    // Files word under code (keys ignore letter case); a new code gets a new bucket,
    // and a word filed twice stands twice.
    void Add(QStringView code, QStringView word);
    // The bucket of code; empty (false) when no word was filed under it.
    std::optional<Bucket> GetCodeNode(QStringView code) const;
    // True when word stands in the bucket of code (exact comparison).
    bool contains(QStringView code, QStringView word) const;
    // Number of codes in use, and of words filed.
    qsizetype codeCount() const { return qsizetype(buckets_.size()); }
    qsizetype wordCount() const { return qsizetype(spans_.size()); }

    // Files every line of text (ended by LF or CR LF; the last may have no end)
    // under its sound code, keeping text itself as the words' store, in place of
    // what the tree held. False when text is too large to index.
    bool fileLines(std::u16string text);

private:
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    struct BucketEnds {
        std::uint32_t first;
        std::uint32_t last;
        std::uint32_t count;
    };

    QStringView word(std::uint32_t index) const
    {
        return QStringView(chars_.data() + spans_[index].start, qsizetype(spans_[index].length));
    }
    // The bucket of code, created when missing.
    std::uint32_t bucketOf(QStringView code);
    std::uint32_t findBucket(QStringView code) const;
    // The place of a sound code of an ASCII letter and three digits 0-6 in
    // flatCodes_ (letter case ignored); other codes are kept in codes_.
    static std::optional<std::size_t> flatIndex(QStringView code);
    static constexpr std::size_t kFlatCodes = 128 * 7 * 7 * 7;
    // Appends a word at the end of its bucket, and files it in the hash table.
    void link(std::uint32_t bucket, std::uint32_t start, std::uint32_t length);
    void index(std::uint32_t word, std::uint32_t hash);
    static std::uint32_t hashOf(std::uint32_t bucket, QStringView word);
    // The slot of the hash table holding word in bucket, or the empty slot where it belongs.
    std::size_t slotOf(std::uint32_t bucket, QStringView word, std::uint32_t hash) const;
    // Makes room for entries distinct words.
    void reserveTable(std::size_t entries);

    std::u16string chars_;               // every word's characters
    std::vector<Span> spans_;            // word i within chars_
    std::vector<std::uint32_t> bucketOfWord_;
    std::vector<std::uint32_t> next_;    // the next word of the same bucket, or kNone
    std::vector<BucketEnds> buckets_;
    std::vector<std::uint32_t> flatCodes_;  // flatIndex -> bucket, or kNone; empty until used
    std::unordered_map<std::u16string, std::uint32_t> codes_;  // other upper-cased codes -> bucket
    // Open addressing over distinct (bucket, word) pairs.
    struct Slot {
        std::uint32_t word = 0;  // word index + 1, 0 when empty
        std::uint32_t hash = 0;
    };
    std::vector<Slot> table_;
    std::size_t tableUsed_ = 0;
    int tableBits_ = 0;  // table_ holds 2^tableBits_ slots
};

// Files every line of the dictionary file under its sound code, into a tree that
// is emptied first. Lines are read as UTF-8 (Windows-1252 where invalid) and kept
// as they stand but for the CR of a CR LF. False with *error set when the file
// cannot be read or is larger than a dictionary can be (the tree is then empty).
bool LoadWords(const QString& dictionaryFile, clsWordTree& tree, QString* error = nullptr);

// Appends word and CR LF to the dictionary file, which is created when missing,
// after a CR LF when its last line has none; the whole line or nothing. False
// with the system's reason in *error when it cannot be written.
bool appendWord(const QString& dictionaryFile, const QString& word, QString* error = nullptr);

} // namespace stratik
