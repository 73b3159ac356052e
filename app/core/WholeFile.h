#pragma once
// Reading a program file safely and whole. A FIFO or device in a file's place
// is refused by name instead of waited on. The XML component's parser forgives
// a file that ends too early or is broken inside (a comment or CDATA section
// left open swallows the rest, an element left open is closed for it, a
// DOCTYPE inside an element moves to the top): a program file read that way
// loses what it held, so its shape is checked on its own before it is used.
#include "core/FileStamp.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace stratik {

// Opens path for reading into file: true, or false with the reason in words
// ("the file does not exist", "it is a folder, not a file", "it is a FIFO,
// device or socket, not a file", "the file cannot be read (Permission denied)").
// A file whose save was cut short has its old content put back first; where
// that cannot be, it is refused, and *journal (when given) names the file
// that holds the old content whole ("" when it is damaged too).
bool openRegularFile(QFile& file, const QString& path, QString* reason = nullptr, QString* journal = nullptr);
// The same, and the whole file read into bytes, with the stamp of the file read in
// *stamp (when given); false with the reason in words, bytes then empty.
bool readRegularFile(const QString& path, QByteArray& bytes, FileStamp* stamp = nullptr, QString* reason = nullptr,
                     QString* journal = nullptr);

// Copies the file from to the new file to through the program's writer (synced,
// made whole or not at all; an existing to is never replaced). False with the
// reason in words.
bool copyToNewFile(const QString& from, const QString& to, QString* reason = nullptr);

// What is damaged or still open in the XML text ("the \"Dataset\" element at line
// 3 is not closed", "an end tag at line 40 is broken off by the next tag"); ""
// when it is whole. *cutShort (when given) is set when something is open at the
// end, cleared when the text is broken inside. Text starting with a UTF-16
// byte-order mark is read as UTF-16.
QString unclosedAtEnd(const QByteArray& xml, bool* cutShort = nullptr);
// The same for a file; "" also when it cannot be read (its reader says why).
QString unclosedAtEndOfFile(const QString& path, bool* cutShort = nullptr);

// What a document file's bytes show before they are used, found in one walk.
struct DocumentShape {
    // Why it is refused, as unclosedAtEnd says it, and also where it would not
    // be written back as it stands (an attribute given twice, a value not in
    // quotes or holding a "<", text outside the root element); "" when whole.
    QString damage;
    bool cutShort = false;
    // What a save does not keep, told before anything is saved: a control
    // character, which no box holds ("a control character (U+0007) at line 12").
    QString dropped;
};
DocumentShape documentShape(const QByteArray& xml);

} // namespace stratik
