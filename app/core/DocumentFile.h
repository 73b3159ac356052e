#pragma once
// One document file (*.stk) read once for a user action: the checks, the log
// shown and the list of log names all come from this one parsed tree, and a
// rewrite goes back through it.
#include "core/FileStamp.h"
#include "core/XmlNode.h"

#include <file/ReplaceFile.h>

#include <QString>
#include <QStringList>

namespace stratik {

class DocumentFile {
public:
    // Reads and parses path; the tree of the document last read or written is
    // taken again while that file is unchanged on disk. False, with the reason in words in *reason (for
    // example "the file does not exist"), when the file is missing, a folder,
    // unreadable, not XML, not a Stratik document, or cut short (anything
    // still open at its end). What the XML component logged goes to Log.txt.
    bool open(const QString& path, QString* reason = nullptr);
    // Starts an empty document (root "Document" with Title and Version) for path,
    // which is written only by save(). False with the reason when the component fails.
    bool create(const QString& path, QString* reason = nullptr);

    // After open() refused a file whose save was cut short and whose old content
    // could not be put back: the journal that holds that content whole; else "".
    const QString& journal() const { return journal_; }
    // What of the opened file a save of the log holding it does not keep, for the
    // user to be told first ("a control character (U+0007) at line 12, ..."); "" for nothing.
    const QString& dropped() const { return dropped_; }
    const QString& path() const { return path_; }
    // The file as it was read or last written by save().
    const FileStamp& stamp() const { return stamp_; }
    XmlNode& root() { return root_; }
    const XmlNode& root() const { return root_; }
    // Which tree this is: each tree parsed, created or written gets a number no
    // tree had before it in this run; the tree taken again while the file is
    // unchanged keeps its number. Equal numbers mean the same unchanged tree.
    quint64 tree() const { return tree_; }

    int count() const;
    // The log at 0-based position; null outside the file.
    XmlNode dataset(int position) const;
    // The "Label" of every log in order, read from the tree once while it is
    // the kept tree of the last document (a click on a log asks again).
    QStringList labels() const;

    // Writes the tree to path through the program's writer (the file keeps its
    // owner, permissions and links). A read-only file is refused and left as it
    // was. False with the reason in words, naming the step that failed.
    bool save(QString* reason = nullptr);
    // The file save() writes: Save As writes the tree read from one file to another.
    void setPath(const QString& path) { path_ = path; }
    // The same under another path, which the file then has.
    bool saveAs(const QString& path, QString* reason = nullptr);
    // Drops a tree that was changed and will not be saved (a failed command).
    void discard();
    // Forgets the kept tree of the last document (tests, and any doubt).
    static void forgetLastDocument();

private:
    QString path_;
    XmlNode root_;
    FileStamp stamp_;
    quint64 tree_ = 0;
    QString journal_;
    QString dropped_;
};

// The attributes of the "Data" rows of a log's "Soil_Layers", "Samples" and
// "Images" sections, in the order of their grid's columns from 1: what is written
// is read back under the same names.
inline const QStringList kLayerColumns = {"Top", "Type", "Bottom", "Soil_Type", "Consistency", "Description",
                                          "FontSize"};
inline const QStringList kSampleColumns = {"Top",  "Type", "Number", "Length", "Blows", "Consistency",
                                           "Lab1", "Lab2", "Lab3", "Lab4", "Lab5", "Lab6", "Lab7",
                                           "Remarks", "Style", "Offset", "FontSize"};
inline const QStringList kImageColumns = {"Top", "Column", "Justify", "Height", "Filename"};

// Takes the advisory lock of the document at path, which a command holds from
// reading the file to replacing it, so that another program's rewrite waits
// instead of being lost. A wait of more than a moment shows itself with Cancel;
// it ends after 20 seconds. True also when there is no file yet; false, with the
// reason in words, when the file cannot be locked or the user cancelled.
bool lockDocument(platform::file::FileLock& lock, const QString& path, QString* reason = nullptr);

// True when path exists and may not be written (no write permission at all, or
// none for this user); root ignores permissions, the file's mode does not.
bool isReadOnlyFile(const QString& path);

// "<what> \"<path>\": <reason>." as the program's file messages say it.
QString fileMessage(const QString& what, const QString& path, const QString& reason);

} // namespace stratik
