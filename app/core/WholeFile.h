#pragma once
// The XML component's parser forgives a file that ends too early: a comment or
// CDATA section left open swallows the rest of the file, an element left open
// is closed for it. A program file read that way loses what it held, so its end
// is checked on its own before the file is used.
#include <QByteArray>
#include <QString>

namespace stratik {

// What is still open at the end of the XML text ("a comment is not closed",
// "the \"Document\" element is not closed", ...); "" when everything is closed.
// Text starting with a UTF-16 byte-order mark is read as UTF-16.
QString unclosedAtEnd(const QByteArray& xml);
// The same for a file; "" also when it cannot be read (its reader says why).
QString unclosedAtEndOfFile(const QString& path);

} // namespace stratik
