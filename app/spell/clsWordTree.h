#pragma once
// The dictionary's words in buckets keyed by their sound code, and the dictionary
// file they come from (one word per line, CR LF line ends, UTF-8).
#include <QHash>
#include <QString>
#include <vector>

namespace stratik {

class clsWordTree {
public:
    using Bucket = std::vector<QString>;

    // Files word under code (keys ignore letter case); a new code gets a new bucket,
    // and a word filed twice stands twice.
    void Add(const QString& code, const QString& word);
    // The bucket of code, or null when no word was filed under it. The tree owns it.
    const Bucket* GetCodeNode(const QString& code) const;
    // Number of codes in use.
    qsizetype codeCount() const { return buckets_.size(); }

private:
    QHash<QString, Bucket> buckets_;
};

// Files every line of the dictionary file under its sound code, into a tree that
// is emptied first. Lines are read as UTF-8 (Windows-1252 where invalid) and kept
// as they stand but for the CR of a CR LF. False with *error set when the file
// cannot be read (the tree is then empty).
bool LoadWords(const QString& dictionaryFile, clsWordTree& tree, QString* error = nullptr);

// Appends word and CR LF to the dictionary file, which is created when missing,
// after a CR LF when its last line has none; the whole line or nothing. False
// with the system's reason in *error when it cannot be written.
bool appendWord(const QString& dictionaryFile, const QString& word, QString* error = nullptr);

} // namespace stratik
