/*
 * Runs pdftotext on a PDF, turns its output into words with page numbers and boxes, and checks
 * those boxes against the page frame and a template's column lines. Word boxes are in points and
 * template geometry is in inches, so the checks multiply by kPoint before comparing. The checks
 * take the word list as an argument and report through non-fatal expectations, so one run lists
 * every misplaced word. An empty word list produces no expectation at all.
 */
#include "PrintedWords.h"

#include "core/XmlNode.h"
#include "print/TemplateValues.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

using stratik::XmlNode;

QString describe(const Word& w)
{
    return QStringLiteral("page %1 \"%2\" (%3, %4)-(%5, %6)")
        .arg(w.page)
        .arg(w.text)
        .arg(w.box.left(), 0, 'f', 1)
        .arg(w.box.top(), 0, 'f', 1)
        .arg(w.box.right(), 0, 'f', 1)
        .arg(w.box.bottom(), 0, 'f', 1);
}

// Pages count from 1, in the order their tags appear. The list is empty when the process fails to
// start or runs past two minutes.
QList<Word> pdfWords(const QString& pdf)
{
    QProcess text;
    text.start("pdftotext", {"-bbox", pdf, "-"});
    if (!text.waitForFinished(120000))
        return {};
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    // One pattern matches both page tags and words, so a single pass meets them in document order
    // and each word takes the page number current at that point.
    static const QRegularExpression tag(
        "<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>");
    QList<Word> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        QString t = m.captured(5);
        t.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        words.push_back({page, t,
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

bool overlap(const QRectF& a, const QRectF& b)
{
    // Disjoint boxes intersect in an empty rectangle, which fails both tests. The share is
    // measured against the smaller box: heights of 10 and 12 must have more than 2 points in
    // common, and the widths must pass too.
    const QRectF both = a.intersected(b);
    return both.width() > 0.2 * std::min(a.width(), b.width()) &&
           both.height() > 0.2 * std::min(a.height(), b.height());
}

QString joined(const QList<Word>& words, int page)
{
    QStringList out;
    for (const Word& w : words)
        if (page == 0 || w.page == page)
            out << w.text;
    return out.join(' ');
}

PrintedColumns printedColumns(const QString& templatePath)
{
    PrintedColumns c;
    XmlNode root = XmlNode::create();
    EXPECT_TRUE(root.loadFile(templatePath)) << templatePath.toStdString();
    const XmlNode page = stratik::templateChild(root, "Global", "Page");
    const double ox = stratik::templateNumber(page, "X-Offset"), oy = stratik::templateNumber(page, "Y-Offset");
    // The frame's left and right edges count as column lines, 7.2 inches apart.
    c.lines << ox << ox + 7.2;
    for (const XmlNode& column : root.childWithTag("Print").childrenWithTag("Column")) {
        if (!stratik::isEnabled(column.attr("Enabled")))
            continue;
        const double left = stratik::templateNumber(column, "XCoord") + ox;
        const double right = left + stratik::templateNumber(column, "Width");
        c.lines << left << right;
        // Both description edges stay 0 when no enabled column has this type.
        if (column.attr("Type") == QLatin1String("materialdescription")) {
            c.descriptionLeft = left;
            c.descriptionRight = right;
        }
    }
    // Neighbouring columns can share an edge; std::unique drops only adjacent equals, so the sort
    // must come first.
    std::sort(c.lines.begin(), c.lines.end());
    c.lines.erase(std::unique(c.lines.begin(), c.lines.end()), c.lines.end());
    auto area = [&](const char* pageTag, double& top, double& bottom) {
        const XmlNode column = stratik::templateChild(root, pageTag, "Column");
        top = stratik::templateNumber(column, "Top") + oy;
        bottom = top + stratik::templateNumber(column, "Length");
    };
    area("FirstPage", c.firstTop, c.firstBottom);
    area("RemainingPages", c.laterTop, c.laterBottom);
    return c;
}

void expectWordsApart(const QString& name, const QList<Word>& words, const QStringList& footerWords)
{
    // The frame of every page: the shipped templates' round box, 7.2 by 9.45 inches
    // from the page offsets.
    const QRectF frame(QPointF(0.65 * kPoint, 0.5 * kPoint), QSizeF(7.2 * kPoint, 9.45 * kPoint));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        const bool inside = frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box);
        const bool below = w.box.top() >= frame.bottom() && footerWords.contains(w.text);
        EXPECT_TRUE(inside || below) << name.toStdString() << ": outside the frame: " << describe(w).toStdString();
        // Starting at i + 1 tests each pair once. Stopping at the first other page relies on the
        // words being grouped by page, as pdfWords returns them.
        for (qsizetype k = i + 1; k < words.size() && words[k].page == w.page; ++k)
            EXPECT_FALSE(overlap(w.box, words[k].box))
                << name.toStdString() << ": " << describe(w).toStdString() << " over " << describe(words[k]).toStdString();
    }
}

void expectWordsInColumns(const QString& name, const QList<Word>& words, const PrintedColumns& columns,
                          int firstLogPage)
{
    constexpr double tolerance = 0.5;  // points: the advance of a glyph's edge
    for (const Word& w : words) {
        if (w.page < firstLogPage)
            continue;
        const bool first = w.page == firstLogPage;
        const double top = (first ? columns.firstTop : columns.laterTop) * kPoint;
        const double bottom = (first ? columns.firstBottom : columns.laterBottom) * kPoint;
        // A word reaching no more than 1 point into the log area is skipped; one that straddles
        // the edge further is checked and fails below.
        if (w.box.bottom() <= top + 1 || w.box.top() >= bottom - 1)
            continue;  // headings above the log, the footer below it
        bool inOne = false;
        // The word must fit between two neighbouring lines: with lines at 1 and 2 inches, it may
        // span 71.5 to 144.5 points.
        for (qsizetype k = 0; k + 1 < columns.lines.size() && !inOne; ++k)
            inOne = w.box.left() >= columns.lines[k] * kPoint - tolerance &&
                    w.box.right() <= columns.lines[k + 1] * kPoint + tolerance;
        EXPECT_TRUE(inOne) << name.toStdString() << ": across a column line: " << describe(w).toStdString();
        EXPECT_TRUE(w.box.top() >= top - tolerance && w.box.bottom() <= bottom + tolerance)
            << name.toStdString() << ": across the log's top or foot: " << describe(w).toStdString();
    }
}
