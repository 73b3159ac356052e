// Each print job prints with its template file as it stands when the job starts,
// whatever an earlier job read from it: a file rewritten in place at the same size and
// time, damaged, removed, put back, or edited through the program between two jobs.
#include "PrintFixture.h"
#include "core/TemplateState.h"

#include "print/PrintJob.h"
#include "render/LogReader.h"
#include "render/TemplateHeaderLabels.h"

#include <draw/RecordingSurface.h>

#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <random>

using namespace stratik;

namespace {

// The first log page's header label of the project's name, as the shipped template has it.
const QString kLabel = QStringLiteral("Label=\"Project:\"");

class TemplateBetweenJobsTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        writeTemplate("Twenty", {{"Range1=\"25\" Range2=\"34\"", "Range1=\"20\" Range2=\"30\""}});
        loadLog(writeLog("b7.stk", "20"));
        path_ = file("templates/Twenty.tpl");
        QFile tpl(path_);
        ASSERT_TRUE(tpl.open(QIODevice::ReadOnly));
        original_ = tpl.readAll();
        ASSERT_TRUE(original_.contains(kLabel.toUtf8()));
    }

    // Overwrites the template's bytes in place, without changing its size, and gives it
    // back its time stamps: nothing but its bytes tells the change.
    void rewriteInPlace(const QByteArray& bytes)
    {
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path_).constData(), &before), 0);
        ASSERT_EQ(bytes.size(), before.st_size);
        QFile tpl(path_);
        ASSERT_TRUE(tpl.open(QIODevice::ReadWrite));  // no truncation: the same inode, the same size
        ASSERT_EQ(tpl.write(bytes), bytes.size());
        tpl.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path_).constData(), times, 0), 0);
    }

    // The original template with the label replaced by one of the same length.
    QByteArray withLabel(const QString& label) const
    {
        EXPECT_EQ(label.size(), QStringLiteral("Project:").size());
        QByteArray bytes = original_;
        return bytes.replace(kLabel.toUtf8(), QStringLiteral("Label=\"%1\"").arg(label).toUtf8());
    }

    // The texts one job prints on its log pages, and the messages it shows.
    struct Printed {
        QStringList texts;
        QStringList messages;
    };
    Printed print(PrintPages pages = PrintPages::Log)
    {
        const qsizetype shownBefore = responder_.messageTexts().size();
        const LogReader log = readLog(*doc_);
        draw::RecordingSurface recorder(120, 8.5, 11, draw::kInches);
        printLog({&log, nullptr, &recorder, nullptr, &currentTemplate()}, {.pages = pages, .preview = true});
        Printed printed;
        static const QRegularExpression quoted(QStringLiteral("^Print \"(.*)\""));
        for (const QString& line : recorder.lines())
            if (const auto match = quoted.match(line); match.hasMatch())
                printed.texts << match.captured(1);
        printed.messages = responder_.messageTexts().mid(shownBefore);
        return printed;
    }

    QString path_;
    QByteArray original_;
};

// A table of changes made between jobs, in turn, each job after one that read the
// template before it: what the next job prints or says.
TEST_F(TemplateBetweenJobsTest, EachJobPrintsTheTemplateAsItStandsWhenTheJobStarts)
{
    ASSERT_TRUE(print().texts.contains("Project:"));
    struct Step {
        const char* what;
        std::function<void()> change;
        QString printedLabel;    // "" when nothing prints
        QString messageWords;    // in the one message of a job that prints nothing
    };
    const std::vector<Step> steps = {
        {"rewritten in place, same size and time", [&] { rewriteInPlace(withLabel("Borehole")); }, "Borehole", {}},
        {"damaged in place, same size and time",
         [&] { rewriteInPlace(QByteArray(original_).replace(kLabel.toUtf8(), "Label=\"Project:'")); }, {},
         "is damaged"},
        {"put back as it was", [&] { rewriteInPlace(original_); }, "Project:", {}},
        {"a number out of its range, same size and time",
         [&] {
             rewriteInPlace(QByteArray(original_).replace("Range1=\"20\"", "Range1=\"-2\""));
         },
         {}, "attribute \"Range1\" is \"-2\""},
        {"left as it is", [] {}, {}, "attribute \"Range1\" is \"-2\""},
        {"put back again", [&] { rewriteInPlace(original_); }, "Project:", {}},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(path_)); }, {}, "is gone"},
        {"written anew as it was", [&] { write("templates/Twenty.tpl", original_); }, "Project:", {}},
        {"cut short", [&] { write("templates/Twenty.tpl", original_.left(original_.size() - 40)); }, {},
         "cut short"},
        {"written anew with another label", [&] { write("templates/Twenty.tpl", withLabel("Site ID:")); },
         "Site ID:", {}},
        {"label edited through the program",
         [&] {
             QString error;
             ASSERT_TRUE(setHeaderCaption(1, "Job name", "Job name:", "Project Location:", path_, &error))
                 << error.toStdString();
         },
         "Job name:", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        if (step.printedLabel.isEmpty())
            responder_.answerMessage(ui::Answer::Ok);
        const Printed printed = print();
        if (step.printedLabel.isEmpty()) {
            EXPECT_TRUE(printed.texts.isEmpty()) << printed.texts.join(" | ").toStdString();
            ASSERT_EQ(printed.messages.size(), 1) << printed.messages.join("\n").toStdString();
            EXPECT_TRUE(printed.messages[0].contains(step.messageWords)) << printed.messages[0].toStdString();
            // Each sentence of the message ends before the next begins.
            EXPECT_TRUE(printed.messages[0].contains(QRegularExpression(R"([.]"?\s+Nothing was printed[.])")))
                << printed.messages[0].toStdString();
            continue;
        }
        EXPECT_TRUE(printed.messages.isEmpty()) << printed.messages.join("\n").toStdString();
        EXPECT_TRUE(printed.texts.contains(step.printedLabel)) << printed.texts.join(" | ").toStdString();
        for (const QString& other : {QStringLiteral("Project:"), QStringLiteral("Borehole"), QStringLiteral("Site ID:"),
                                     QStringLiteral("Job name:")})
            EXPECT_EQ(printed.texts.contains(other), other == step.printedLabel) << other.toStdString();
    }
}

// Generated runs of same-size rewrites (fixed seeds): whatever the jobs before it
// read, a job prints the label the file holds, and a file left damaged is refused.
TEST_F(TemplateBetweenJobsTest, AJobNeverPrintsALabelTheFileNoLongerHolds)
{
    const QStringList labels = {"Project:", "Borehole", "Site ID:", "Log no.:"};
    for (const unsigned seed : {7u, 41u}) {
        std::mt19937 random(seed);
        for (int job = 0; job < 4; ++job) {
            const int pick = int(random() % (labels.size() + 1));
            const bool damaged = pick == labels.size();
            const QString label = damaged ? labels[0] : labels[pick];
            QByteArray bytes = withLabel(label);
            if (damaged)
                bytes.replace("<Header ", "<Header=");  // same size, not XML
            rewriteInPlace(bytes);
            if (damaged)
                responder_.answerMessage(ui::Answer::Ok);
            const Printed printed = print(PrintPages::Key);
            SCOPED_TRACE(QStringLiteral("seed %1, job %2: %3").arg(seed).arg(job).arg(damaged ? "damaged" : label).toStdString());
            if (damaged) {
                EXPECT_TRUE(printed.texts.isEmpty());
                ASSERT_EQ(printed.messages.size(), 1);
                EXPECT_TRUE(printed.messages[0].contains("is damaged")) << printed.messages[0].toStdString();
                continue;
            }
            EXPECT_TRUE(printed.messages.isEmpty()) << printed.messages.join("\n").toStdString();
            for (const QString& other : labels)
                EXPECT_EQ(printed.texts.contains(other), other == label) << other.toStdString();
        }
    }
}

} // namespace
