// Damaged documents made from the sample by cutting and splicing it at element and
// attribute boundaries, and by putting DOCTYPE, comment, CDATA and end-tag
// fragments inside a log: each is refused at open, or, opened and saved, opens
// again with every log as it was opened. No save writes a file the program
// would refuse.
#include "../main/MainTestSupport.h"

#include "core/DocumentFile.h"
#include "core/XmlNode.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <random>

using namespace stratik;

namespace {

QByteArray sample()
{
    QFile in(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk"));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Where an element starts or ends (elementsOnly), and also where an attribute
// starts, its value starts or ends: the places a cut or a splice damages most;
// those within [from, to] when to is given.
std::vector<qsizetype> boundaries(const QByteArray& text, bool elementsOnly, qsizetype from = 0, qsizetype to = -1)
{
    std::vector<qsizetype> at;
    bool inTag = false, inValue = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool element = !inValue && (c == '<' || (i > 0 && text[i - 1] == '>'));
        const bool attribute = (!inValue && inTag && (c == ' ' || c == '=' || c == '"')) || (inValue && c == '"');
        if ((element || (attribute && !elementsOnly)) && i >= from && (to < 0 || i <= to))
            at.push_back(i);
        if (inTag && c == '"')
            inValue = !inValue;
        else if (!inValue && c == '<')
            inTag = true;
        else if (!inValue && c == '>')
            inTag = false;
    }
    if (to < 0 || to >= text.size())
        at.push_back(text.size());
    return at;
}

// The whole of an element as the program reads it: tag, attributes, content (its
// white space aside: the parser joins the pieces of a mixed content with spaces
// that a document, whose values are all attributes, never has), children.
QString fingerprint(const XmlNode& node)
{
    QString out = node.tag() + u'[';
    for (const auto& [name, value] : node.attributes())
        out += name + u'=' + value + u';';
    out += u']' + node.content().simplified() + u'{';
    for (int i = 0, n = node.numChildren(); i < n; ++i)
        out += fingerprint(node.child(i));
    return out + u'}';
}

QStringList logsOf(const DocumentFile& document)
{
    QStringList logs;
    for (int i = 0, n = document.count(); i < n; ++i)
        logs << fingerprint(document.dataset(i));
    return logs;
}

class DamagedDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved thousands of times: where a file system in memory is at hand, the
        // syncs cost nothing.
        if (QDir(QStringLiteral("/dev/shm")).exists())
            scratch_ = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/stratik-damaged-XXXXXX"));
        if (!scratch_ || !scratch_->isValid())
            scratch_ = std::make_unique<QTemporaryDir>();
        file_ = scratch_->filePath(QStringLiteral("damaged.stk"));
        sample_ = sample();
        ASSERT_FALSE(sample_.isEmpty());
        // Log 2 (MW-1), from its start tag to the end of its end tag.
        logFrom_ = sample_.indexOf("<Dataset Label=\"MW-1\"");
        logTo_ = sample_.indexOf("</Dataset>", logFrom_) + 10;
        ASSERT_GT(logFrom_, 0);
    }

    // The property for one damaged text; "" when it holds, else what went wrong.
    std::string check(const QByteArray& text)
    {
        QFile::remove(file_);
        {
            QFile out(file_);
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
                return "the case could not be written";
        }
        DocumentFile::forgetLastDocument();
        DocumentFile document;
        QString why;
        if (!document.open(file_, &why)) {
            ++refused_;
            return why.isEmpty() ? "refused without a reason" : "";
        }
        const QStringList opened = logsOf(document);
        if (!document.root().updateAttribute(QStringLiteral("Title"), QStringLiteral("Stratik")) || !document.save(&why))
            return "opened but not saved: " + why.toStdString();
        DocumentFile::forgetLastDocument();
        DocumentFile again;
        if (!again.open(file_, &why))
            return "saved, then refused: " + why.toStdString();
        if (const QStringList reopened = logsOf(again); reopened != opened) {
            for (qsizetype i = 0; i < std::min(reopened.size(), opened.size()); ++i)
                if (reopened[i] != opened[i])
                    return "saved, then log " + std::to_string(i + 1) + " reopened otherwise: " +
                           difference(opened[i], reopened[i]);
            return "saved, then reopened with " + std::to_string(reopened.size()) + " logs of " +
                   std::to_string(opened.size());
        }
        ++saved_;
        return {};
    }

    // Where two texts part, with a little of each.
    static std::string difference(const QString& a, const QString& b)
    {
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        const qsizetype from = std::max<qsizetype>(0, at - 60);
        return "\n  was: " + a.mid(from, 120).toStdString() + "\n  now: " + b.mid(from, 120).toStdString();
    }

    void expectAll(const std::vector<QByteArray>& cases)
    {
        for (const QByteArray& text : cases) {
            const std::string problem = check(text);
            EXPECT_EQ(problem, "") << "the damaged text, where it parts from the sample:"
                                   << difference(QString::fromUtf8(sample_), QString::fromUtf8(text));
            if (!problem.empty())
                break;  // one case shown whole is enough
        }
        std::printf("%zu cases: %d refused at open, %d opened, saved and opened again\n", cases.size(), refused_,
                    saved_);
    }

    TestProgramFolder home_;  // the XML component registered
    std::unique_ptr<QTemporaryDir> scratch_;
    QString file_;
    QByteArray sample_;
    qsizetype logFrom_ = 0, logTo_ = 0;
    int refused_ = 0;
    int saved_ = 0;
};

TEST_F(DamagedDocumentsTest, TheSampleCutAtEveryBoundary)
{
    std::vector<QByteArray> cases;
    for (const qsizetype at : boundaries(sample_, true))
        cases.push_back(sample_.left(at));
    for (const qsizetype at : boundaries(sample_, false, logFrom_, logTo_))
        cases.push_back(sample_.left(at));
    expectAll(cases);
    EXPECT_EQ(saved_, 2);  // only the whole file, with and without its last line break
}

// The check runs beside the parse on a pool thread; with none free it runs on the
// opening thread, and judges the same.
TEST_F(DamagedDocumentsTest, TheSampleCutWithNoPoolThreadFree)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QSemaphore release;
    pool.start([&release] { release.acquire(); });
    std::vector<QByteArray> cases;
    for (const qsizetype at : boundaries(sample_, true))
        cases.push_back(sample_.left(at));
    expectAll(cases);
    release.release();
    pool.waitForDone();
    pool.setMaxThreadCount(threads);
    EXPECT_EQ(saved_, 2);
}

TEST_F(DamagedDocumentsTest, TheSampleSplicedAcrossBoundaries)
{
    std::vector<QByteArray> cases;
    std::mt19937 random(46);
    // Pieces of a log between neighbouring boundaries taken out, one to three at a
    // time (a fixed-seed choice of 700 of them)...
    const std::vector<qsizetype> inLog = boundaries(sample_, false, logFrom_, logTo_);
    std::vector<QByteArray> out;
    for (size_t i = 0; i + 1 < inLog.size(); ++i)
        for (size_t k = 1; k <= 3 && i + k < inLog.size(); ++k)
            out.push_back(sample_.left(inLog[i]) + sample_.mid(inLog[i + k]));
    std::shuffle(out.begin(), out.end(), random);
    cases.assign(out.begin(), out.begin() + std::min<size_t>(out.size(), 700));
    // ...and pieces of the file moved elsewhere in it.
    const std::vector<qsizetype> at = boundaries(sample_, true);
    std::uniform_int_distribution<size_t> pick(0, at.size() - 1);
    for (int n = 0; n < 200; ++n) {
        const size_t a = pick(random), b = pick(random), c = pick(random);
        const auto [from, to] = std::minmax(at[a], at[b]);
        const QByteArray rest = sample_.left(from) + sample_.mid(to);
        const qsizetype where = std::min(at[c], rest.size());
        cases.push_back(rest.left(where) + sample_.mid(from, to - from) + rest.mid(where));
    }
    expectAll(cases);
    EXPECT_GT(refused_, 0);
    EXPECT_GT(saved_, 0);
}

TEST_F(DamagedDocumentsTest, FragmentsInsideALog)
{
    const char* fragments[] = {
        "<!DOCTYPE d [<!ENT",  "<!DOCTYPE d [ ]>", "<!-- x",         "<!-- x -->", "<![CDATA[ x",
        "<![CDATA[ x ]]>",     "</Backfil",        "</Backfil<!DOCTYPE d [<!ENTult\"></Labels>",
        "<?pi x",              "<!ENTITY e \"x\">", "]]>",            "\"",         "<Labels Depth=\"1\">",
    };
    // At every element boundary of the log, and at every boundary of its first well label.
    std::vector<qsizetype> at = boundaries(sample_, true, logFrom_, logTo_);
    const qsizetype label = sample_.indexOf("<Labels ", logFrom_);
    const std::vector<qsizetype> inLabel = boundaries(sample_, false, label, sample_.indexOf('\n', label));
    at.insert(at.end(), inLabel.begin(), inLabel.end());
    std::vector<QByteArray> cases;
    for (const qsizetype where : at)
        for (const char* fragment : fragments)
            cases.push_back(sample_.left(where) + fragment + sample_.mid(where));
    expectAll(cases);
    EXPECT_GT(refused_, 0);
    EXPECT_GT(saved_, 0);
}

// The case of the report: one line of log 2 changed so that its end tag runs
// into a DOCTYPE, which the parser would have moved to the top of the file.
TEST_F(DamagedDocumentsTest, AnEndTagRunningIntoADoctypeIsRefusedNamingItsLine)
{
    const qsizetype line = sample_.indexOf("<Labels Depth=\"36\"");
    ASSERT_GT(line, 0);
    const qsizetype end = sample_.indexOf('\n', line);
    QByteArray text = sample_;
    text.replace(line, end - line, "<Labels Depth=\"36\" Label=\"x\"></Backfil<!DOCTYPE d [<!ENTult\"></Labels>");
    {
        QFile out(file_);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    DocumentFile document;
    QString why;
    EXPECT_FALSE(document.open(file_, &why));
    const int lineNumber = int(text.left(line).count('\n')) + 1;
    EXPECT_EQ(why, QStringLiteral("the document is damaged (an end tag at line %1 is broken off by the next tag)")
                       .arg(lineNumber));
}

} // namespace
