#pragma once
// The words of a printed PDF read back with their boxes (pdftotext -bbox), and the
// checks every printed page must pass: no word over another, every word inside the
// frame, and inside the log columns of the log pages.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// PDF units per inch.
inline constexpr double kPoint = 72;

struct Word {
    int page = 0;
    QString text;
    QRectF box;  // PDF points, y down
};

QString describe(const Word& w);

// The words of every page of pdf with their boxes.
QList<Word> pdfWords(const QString& pdf);

// Two words overlap when their boxes share more than a sliver each way: pdftotext's
// boxes run from the font's ascent to its descent, so neighbouring lines touch.
bool overlap(const QRectF& a, const QRectF& b);

// The words of a page joined by spaces (all pages for page 0).
QString joined(const QList<Word>& words, int page = 0);

// Where a template's columns stand on its log pages, in inches on the page.
struct PrintedColumns {
    QList<double> lines;  // the column lines, left to right: no word crosses one
    double descriptionLeft = 0, descriptionRight = 0;
    // The log area of the first and of later log pages.
    double firstTop = 0, firstBottom = 0, laterTop = 0, laterBottom = 0;
};
// The shipped template's columns (the page offsets of the shipped templates added).
PrintedColumns printedColumns(const QString& templatePath);

// Fails the running test for every word over another on its page, and every word
// outside the frame (the footer and the figure label, footerWords, stand below it).
void expectWordsApart(const QString& name, const QList<Word>& words, const QStringList& footerWords);

// Fails the running test for every word of a log page's log area that crosses a
// column line; log pages are firstLogPage on.
void expectWordsInColumns(const QString& name, const QList<Word>& words, const PrintedColumns& columns,
                          int firstLogPage);
