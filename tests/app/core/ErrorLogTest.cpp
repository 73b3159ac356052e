/*
 * Checks what error reports and traces write to Log.txt and which form they open. Each test runs
 * on its own TestHome with a fixed clock and the US locale, so that whole entries can be compared
 * byte for byte. Forms are answered by a ScriptedResponder, whose answers must be queued before
 * the call that opens the form. The clock, the default locale and errorReported belong to the
 * whole process, so TearDown puts them back for the next test.
 */
#include "TestHome.h"
#include "core/globals.h"
#include "core/modErrorHandler.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <ui/ScriptedResponder.h>

namespace {

// The text of the lines before and after an error; in the log each of them carries a stamp of its
// own.
const QByteArray kSeparator = "-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-";

// The name must be that of a push button in the form, as the pointer is used unchecked.
void click(QDialog& form, const char* button) { form.findChild<QPushButton*>(button)->click(); }

class ErrorLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        stratik::errorReported = false;
        // An afternoon hour with a one-digit month and day makes the locales differ visibly:
        // 3/7/26 and 2:05:09 PM in US English, 07.03.26 and 14:05:09 in German.
        stratik::setLogClock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        // An empty function brings back the real clock.
        stratik::setLogClock({});
        QLocale::setDefault(QLocale::c());
        stratik::errorReported = false;
    }

    // Scripts one showing of the report form that records its header and closes it with button.
    void expectForm(const char* button, bool ignoreRemaining = true)
    {
        // The lambda runs later, when the form opens, so button and ignoreRemaining are captured
        // by value; they are gone once expectForm has returned.
        responder.answerDialog([this, button, ignoreRemaining](QDialog& form) {
            shownTitles << form.windowTitle();
            shownHeaders << form.findChild<QLabel*>("lblErrorHeader")->text();
            // Set before the click, because the box is read as the form closes. It starts ticked,
            // so false has to be set too.
            form.findChild<QCheckBox*>("chkIgnoreRemaining")->setChecked(ignoreRemaining);
            click(form, button);
        });
    }

    QByteArray log() const { return home.read("Log.txt"); }

    TestHome home;
    ui::ScriptedResponder responder;
    QStringList shownTitles;
    QStringList shownHeaders;
};

TEST_F(ErrorLog, EntryHasStampedSeparatorsAroundTheErrorInTheLocalesFormats)
{
    struct Case {
        QLocale locale;
        QByteArray stamp;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/7/26 - 2:05:09 PM --- "},
        {QLocale(QLocale::German, QLocale::Germany), "07.03.26 - 14:05:09 --- "},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        // Each locale starts without a log, so that the comparison covers just one entry.
        QFile::remove(home.file("Log.txt"));
        // Left unticked, or the first locale's form would silence the report of the second.
        expectForm("cmdDontSendError", false);
        stratik::reportError("stratik", 91, "Object variable not set", "Stratik.hatching.drawPoly", 12,
                             "Document 1;" + home.file("templates/Boring.tpl"));
        // An entry is three stamped lines ending in CR LF: separator, error, separator. The error
        // number and the file list do not go into the log.
        EXPECT_EQ(log(), c.stamp + kSeparator + "\r\n" + c.stamp
                             + "Object variable not set --- in Stratik.hatching.drawPoly / 12\r\n" + c.stamp
                             + kSeparator + "\r\n")
            << c.locale.name().toStdString();
    }
}

TEST_F(ErrorLog, MessageNamesTheLineOnlyWhenOneWasReached)
{
    expectForm("cmdDontSendError", false);
    expectForm("cmdDontSendError", false);
    stratik::reportError("stratik", 5, "Invalid procedure call", "Stratik.general.printwrap", 30, "");
    stratik::reportError("stratik", 9, "Subscript out of range", "Stratik.logroutines.savexml", 0, "");
    EXPECT_EQ(shownHeaders, QStringList({
        "stratik has encountered a serious error (5: Invalid procedure call at Stratik.general.printwrap, line 30)",
        "stratik has encountered a serious error (9: Subscript out of range at Stratik.logroutines.savexml)"}));
    EXPECT_EQ(shownTitles, QStringList({"Stratik Error Handler", "Stratik Error Handler"}));
    EXPECT_TRUE(log().contains("Subscript out of range --- in Stratik.logroutines.savexml / 0\r\n"));
}

TEST_F(ErrorLog, IgnoringRemainingErrorsSilencesTheRestOfTheRun)
{
    expectForm("cmdDontSendError", true);
    stratik::reportError("stratik", 11, "Division by zero", "Stratik.printroutines.printLogs", 7, "");
    EXPECT_TRUE(stratik::errorReported);
    const QByteArray firstEntry = log();
    // Three line ends are exactly one entry.
    EXPECT_EQ(firstEntry.count("\r\n"), 3);

    // Nothing scripted: any prompt now would fail the test.
    stratik::reportError("stratik", 13, "Type mismatch", "Stratik.hatching.HatchBox", 3, "");
    // A contact request made through reportError is silenced as well, unlike a call of
    // showContactForm.
    stratik::reportError("stratik", 0, "Contact request", "Stratik.frmMain.mnuContact_Click", 0, "", true);
    stratik::writeLogLine("Entered HatchBox");
    EXPECT_EQ(log(), firstEntry);
    EXPECT_EQ(responder.prompts().size(), 1u);
}

TEST_F(ErrorLog, WithoutTheTickTheNextErrorIsReportedAgain)
{
    expectForm("cmdDontSendError", false);
    expectForm("cmdDontSendError", false);
    stratik::reportError("stratik", 11, "Division by zero", "Stratik.printroutines.printLogs", 7, "");
    EXPECT_FALSE(stratik::errorReported);
    stratik::reportError("stratik", 13, "Type mismatch", "Stratik.hatching.HatchBox", 3, "");
    EXPECT_EQ(shownHeaders.size(), 2);
    // Two entries of three lines each: the second is appended and the first kept.
    EXPECT_EQ(log().count("\r\n"), 6);
    EXPECT_TRUE(log().endsWith("Type mismatch --- in Stratik.hatching.HatchBox / 3\r\n3/7/26 - 2:05:09 PM --- "
                               + kSeparator + "\r\n"));
}

TEST_F(ErrorLog, ClosingWithTheWindowButtonLeavesLaterErrorsReportable)
{
    // The box is left ticked, as it is when the form opens, yet errorReported stays false: the
    // tick counts with the form's own button, not with the window's.
    responder.answerDialog([](QDialog& form) { form.close(); });
    stratik::reportError("stratik", 11, "Division by zero", "Stratik.printroutines.printLogs", 7, "");
    EXPECT_FALSE(stratik::errorReported);
}

TEST_F(ErrorLog, ContactRequestWritesItsEntryAndOpensTheContactForm)
{
    // Both start at the value that the checks below reject, so the test cannot pass if the lambda
    // never runs.
    bool ignoreBoxShown = true;
    bool ignoreBoxTicked = true;
    responder.answerDialog([&](QDialog& form) {
        shownTitles << form.windowTitle();
        shownHeaders << form.findChild<QLabel*>("lblErrorHeader")->text();
        auto* ignore = form.findChild<QCheckBox*>("chkIgnoreRemaining");
        ignoreBoxShown = ignore->isVisible();
        ignoreBoxTicked = ignore->isChecked();
        click(form, "cmdDontSendError");
    });
    stratik::reportError("stratik", 1000, "Contact request", "Stratik.frmMain.mnuContact_Click", 0,
                         "Document 1;/x/templates/Boring.tpl", true);
    const QByteArray stamp = "3/7/26 - 2:05:09 PM --- ";
    // The log entry has the same three lines as an error's; the last argument of reportError
    // changes the form, not the entry.
    EXPECT_EQ(log(), stamp + kSeparator + "\r\n" + stamp + "Contact request --- in Stratik.frmMain.mnuContact_Click / 0\r\n"
                         + stamp + kSeparator + "\r\n");
    EXPECT_EQ(shownTitles, QStringList{"Stratik - Contact Us"});
    EXPECT_EQ(shownHeaders,
              QStringList{"For assistance about stratik, please fill out this form, or visit our website."});
    EXPECT_FALSE(ignoreBoxShown);
    EXPECT_FALSE(ignoreBoxTicked);
    EXPECT_FALSE(stratik::errorReported);
}

// Set beforehand, errorReported would silence reportError; showContactForm opens its form all the
// same and writes no log.
TEST_F(ErrorLog, ContactFormOpensDirectlyWithoutAnEntryEvenAfterIgnoring)
{
    stratik::errorReported = true;
    responder.answerDialog([this](QDialog& form) {
        shownTitles << form.windowTitle();
        click(form, "cmdDontSendError");
    });
    stratik::showContactForm("stratik");
    EXPECT_EQ(shownTitles, QStringList{"Stratik - Contact Us"});
    EXPECT_FALSE(QFile::exists(home.file("Log.txt")));
}

TEST_F(ErrorLog, FormStillShowsWhenTheLogCannotBeWritten)
{
    qputenv("STRATIK_HOME", home.file("no/such/folder").toUtf8());
    // The fixture has already set up a program folder, so it must be forgotten for the changed
    // variable to count.
    stratik::forgetProgramFolder();
    expectForm("cmdDontSendError", false);
    stratik::reportError("stratik", 75, "Path/File access error", "Stratik.logroutines.savexml", 4, "");
    EXPECT_EQ(shownHeaders.size(), 1);
    // The missing folder is not created for the sake of the log.
    EXPECT_FALSE(QFile::exists(home.file("no/such/folder/Log.txt")));
}

// The second argument leaves out the stamp, the third marks an exit. An entry raises the level,
// then writes a marker and its text at the new indent; an exit writes at the present indent and
// then lowers it. So HatchBox goes to 4 spaces, drawHatch to 8, and their exits to 8 and 4. The
// two extra exits stay at 0, and drawPoly is back at 4, which shows that the level does not fall
// below zero.
TEST_F(ErrorLog, TracesIndentFourSpacesPerLevelBehindMarkerLines)
{
    stratik::writeLogLine("Entered HatchBox", false, false);
    stratik::writeLogLine("Entered drawHatch", false, false);
    stratik::writeLogLine("Exited drawHatch", false, true);
    stratik::writeLogLine("Exited HatchBox", false, true);
    stratik::writeLogLine("Exited again", true, true);
    stratik::writeLogLine("Exited twice", true, true);
    stratik::writeLogLine("Entered drawPoly", true, false);
    stratik::writeLogLine("Exited drawPoly", true, true);
    const QByteArray s = "3/7/26 - 2:05:09 PM --- ";
    EXPECT_EQ(log(), s + "    ---\r\n" + s + "    Entered HatchBox\r\n" + s + "        ---\r\n" + s
                         + "        Entered drawHatch\r\n" + s + "        Exited drawHatch\r\n" + s
                         + "    Exited HatchBox\r\n"
                           "Exited again\r\n"
                           "Exited twice\r\n"
                           "    ---\r\n"
                           "    Entered drawPoly\r\n"
                           "    Exited drawPoly\r\n");
}

// The log's place is changed between two traces, and the second must reach whatever Log.txt is by
// then, not the file written first.
TEST_F(ErrorLog, TracesReachTheLogAfterItWasRemovedReplacedOrMoved)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"removed", [this] { QFile::remove(home.file("Log.txt")); }},
        {"renamed away", [this] { QFile::rename(home.file("Log.txt"), home.file("Log.txt.bak")); }},
        {"replaced", [this] { home.write("Log.txt.new", "other\r\n"); ::rename(qPrintable(home.file("Log.txt.new")), qPrintable(home.file("Log.txt"))); }},
    };
    const QByteArray s = "3/7/26 - 2:05:09 PM --- ";
    for (const Case& c : cases) {
        QFile::remove(home.file("Log.txt"));
        QFile::remove(home.file("Log.txt.bak"));
        stratik::writeLogLine("Entered HatchBox");
        c.change();
        stratik::writeLogLine("Exited HatchBox", false, true);
        // Only the replacement has content of its own. The exit adds a single line, since markers
        // are written on entry.
        const QByteArray expected = QByteArray(c.what) == "replaced" ? "other\r\n" : "";
        EXPECT_EQ(log(), expected + s + "    Exited HatchBox\r\n") << c.what;
        if (QByteArray(c.what) == "renamed away") {
            // The moved file keeps the two lines from before the move and gets nothing after it.
            EXPECT_EQ(home.read("Log.txt.bak"), s + "    ---\r\n" + s + "    Entered HatchBox\r\n");
        }
    }

    // Another program folder: its own log, and the first one again after it.
    {
        // The inner scope ends this folder's use, so that the next trace goes to the first log
        // again.
        TestHome other;
        stratik::writeLogLine("In the other folder", true);
        EXPECT_EQ(other.read("Log.txt"), "    ---\r\n    In the other folder\r\n");
    }
    // The indent level belongs to the program, not to the log: the entry in the other folder
    // raised it to one, so this exit is written at 4 spaces here and brings it back to zero.
    stratik::writeLogLine("Back", true, true);
    EXPECT_TRUE(log().endsWith("\r\n    Back\r\n"));
}

// What stands where the log goes is never followed or blocked on: a link planted in
// its place (to a file, or to one that does not exist yet) and a FIFO get no line;
// a log of the user's own is appended to and kept to the user alone.
TEST_F(ErrorLog, PlantedLinksAndFifosGetNoLineAndTheLogIsTheUsersAlone)
{
    const QString logPath = home.file("Log.txt");
    const QString victim = home.file("notes.txt");
    const QByteArray path = QFile::encodeName(logPath);
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool written;
        const char* victimAfter = nullptr;  // what the link's target holds afterwards (null: none)
    };
    // Opened by the FIFO case and read in its check at the end of the loop.
    int reader = -1;
    const Case cases[] = {
        {"link to a file", [&] { home.write("notes.txt", "mine\n"); QFile::link(victim, logPath); }, false, "mine\n"},
        {"link to no file yet", [&] { QFile::link(victim, logPath); }, false},
        {"hard link to a file", [&] { home.write("notes.txt", "mine\n"); ::link(QFile::encodeName(victim).constData(), path.constData()); }, false, "mine\n"},
        {"FIFO with a reader", [&] {
             ::mkfifo(path.constData(), 0600);
             // Without O_NONBLOCK this open would wait for a writer. With a reader present, a
             // writer could open the FIFO and deliver bytes, so an empty FIFO shows that the line
             // was held back.
             reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
         }, false},
        {"no log yet", [] {}, true},
        {"a log readable by all", [&] { home.write("Log.txt", "earlier\r\n"); ::chmod(path.constData(), 0644); }, true},
    };
    // Under this mask new files normally get 0644. The 0600 expected of the log therefore has to
    // be set on purpose, and the 0644 expected of the link's target does not hang on the caller's
    // mask.
    const mode_t oldMask = ::umask(022);
    for (const Case& c : cases) {
        QFile::remove(logPath);
        QFile::remove(victim);
        c.plant();
        stratik::logComponentError("Stratik.test", "Failed to save");
        stratik::writeLogLine("Entered HatchBox", true);
        // The exit pairs with the entry above, so each case leaves the indent level at zero for
        // the next.
        stratik::writeLogLine("Exited HatchBox", true, true);
        struct stat info {};
        // lstat looks at the name itself; stat would follow a symbolic link and report on its
        // target.
        ASSERT_EQ(::lstat(path.constData(), &info), 0) << c.what;
        if (c.written) {
            EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what;
            // Holds for a log just created and for the one that stood at 0644, whose mode is
            // narrowed when it is written to.
            EXPECT_EQ(info.st_mode & 0777, 0600u) << c.what;
            EXPECT_TRUE(log().contains("Failed to save --- in Stratik.test\r\n")) << c.what;
            EXPECT_TRUE(log().contains("Entered HatchBox\r\n")) << c.what;
            EXPECT_TRUE(log().endsWith("Exited HatchBox\r\n")) << c.what;
            // Compares two truths: the earlier line must be there in the one case that wrote it,
            // and absent in the other.
            EXPECT_EQ(log().startsWith("earlier\r\n"), QByteArray(c.what) == "a log readable by all") << c.what;
        } else if (S_ISLNK(info.st_mode) || info.st_nlink > 1) {
            // Symbolic links are known by their type, the hard link by a count above one. The FIFO
            // has neither and falls to the last branch.
            if (c.victimAfter) {
                EXPECT_EQ(home.read("notes.txt"), c.victimAfter) << c.what;
                struct stat kept {};
                ASSERT_EQ(::stat(QFile::encodeName(victim).constData(), &kept), 0) << c.what;
                // The narrowing to 0600 must not reach the target through the link.
                EXPECT_EQ(kept.st_mode & 0777, 0644u) << c.what << ": its mode stays";
            } else {
                // The link pointed to a name without a file, and writing must not have created
                // one.
                EXPECT_FALSE(QFile::exists(victim)) << c.what;
            }
        } else {
            char buffer[256];
            // A non-blocking read gives 0 when no writer holds the FIFO and -1 when one does but
            // has sent nothing; a positive count would mean that a line got in.
            EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << c.what;
            ::close(reader);
        }
    }
    ::umask(oldMask);
}

TEST_F(ErrorLog, RealTimeStampsFollowTheLocaleAtOnce)
{
    // Drops the fixed clock from SetUp, so that stamps are made from the present time.
    stratik::setLogClock({});
    struct Case {
        QLocale locale;
        const char* timeFormat;  // the locale's long time less the zone
    };
    // US English comes again after German, so a format kept from an earlier locale would show.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "h:mm:ss AP"},
        {QLocale(QLocale::German, QLocale::Germany), "HH:mm:ss"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "h:mm:ss AP"},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        // Takes the time anew at each call, which is what lets before and after differ.
        const auto expected = [&c] {
            const QDateTime now = QDateTime::currentDateTime();
            return c.locale.toString(now.date(), QLocale::ShortFormat) + " - " + c.locale.toString(now.time(), c.timeFormat)
                + " --- ";
        };
        const QString before = expected();
        const QString stamp = stratik::logTimeStamp();
        const QString after = expected();  // the second may have turned meanwhile
        // If before is 2:05:09 and the second turns, the stamp may read 2:05:10, which then
        // matches after.
        EXPECT_TRUE(stamp == before || stamp == after) << stamp.toStdString() << " / " << before.toStdString();
    }
}

} // namespace
