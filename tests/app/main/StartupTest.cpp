// The start routine against a temporary program folder and registry.
#include "MainTestSupport.h"

#include "core/ProgramState.h"
#include "main/Startup.h"
#include "render/PrintJobState.h"
#include "render/PrintValues.h"
#include "render/HatchPattern.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "main/frmMain.h"

#include <registry/settings.h>
#include <ui/Dialogs.h>
#include <ui/ScriptedResponder.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QThread>

#include <dlfcn.h>

using namespace stratik;

namespace {

void store(const char* key, const char* value)
{
    registry::saveSetting(registry::kSettingsApp, registry::kSettingsSection, key, value);
}

// An updater stand-in that writes its arguments, one a line, beside itself.
void installUpdater(const TestProgramFolder& home)
{
    home.write("Upkeep", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/updater-ran.txt\"\n");
    QFile::setPermissions(home.file("Upkeep"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool waitForFile(const QString& path, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path) || QFile(path).size() == 0) {
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(StartupTest, PreviousLogIsDeletedInAnyLetterCase)
{
    TestProgramFolder home;
    store("AutoCheckForUpdates", "False");
    home.write("Log.txt", "old entry");
    home.write("LOG.TXT", "old entry");
    home.write("Log.txt.bak", "kept");
    prepareProgram({"stratik"});
    EXPECT_FALSE(QFile::exists(home.file("Log.txt")));
    EXPECT_FALSE(QFile::exists(home.file("LOG.TXT")));
    EXPECT_TRUE(QFile::exists(home.file("Log.txt.bak")));
}

TEST(StartupTest, UpdaterStartsWhenTheSettingIsMissingWithItsArgumentsApart)
{
    TestProgramFolder home;
    installUpdater(home);
    prepareProgram({"stratik"});
    ASSERT_TRUE(waitForFile(home.file("updater-ran.txt"), 5000));
    EXPECT_EQ(QString::fromUtf8(home.read("updater-ran.txt")), "/n\n" + home.path() + "/update.ris\n");
    EXPECT_EQ(updaterPath, home.file("Upkeep"));
}

TEST(StartupTest, UpdaterStaysOffWhenTheSettingSaysFalse)
{
    TestProgramFolder home;
    installUpdater(home);
    store("AutoCheckForUpdates", "False");
    prepareProgram({"stratik"});
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(home.file("updater-ran.txt")));
}

// In a shared install another user could put a program of theirs where the updater
// is: it is not started, and the user is told why.
TEST(StartupTest, UpdaterChangeableByOthersIsNotStarted)
{
    struct Case {
        const char* what;
        QFile::Permissions folder;
        QFile::Permissions program;
        const char* named;  // what the message names; null: the updater runs
    };
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const Case cases[] = {
        {"folder writable by all", owner | QFile::WriteOther | QFile::ExeOther, owner, "its folder"},
        {"folder writable by the group", owner | QFile::WriteGroup | QFile::ExeGroup, owner, "its folder"},
        {"program writable by all", owner, owner | QFile::WriteOther, "/Upkeep can be changed"},
        {"owner's alone", owner, owner, nullptr},
    };
    for (const Case& c : cases) {
        TestProgramFolder home;
        installUpdater(home);
        ASSERT_TRUE(QFile::setPermissions(home.file("Upkeep"), c.program));
        ASSERT_TRUE(QFile::setPermissions(home.path(), c.folder));
        ui::ScriptedResponder responder;
        if (c.named)
            responder.answerMessage(ui::Answer::Ok);
        prepareProgram({"stratik"});
        if (c.named) {
            QThread::msleep(300);
            EXPECT_FALSE(QFile::exists(home.file("updater-ran.txt"))) << c.what;
            ASSERT_EQ(responder.messageTexts().size(), 1) << c.what;
            EXPECT_TRUE(responder.messageTexts()[0].startsWith("The updater was not started: ")) << c.what;
            EXPECT_TRUE(responder.messageTexts()[0].contains(c.named)) << c.what;
        } else {
            EXPECT_TRUE(waitForFile(home.file("updater-ran.txt"), 5000)) << c.what;
            EXPECT_TRUE(responder.messageTexts().isEmpty()) << c.what;
        }
        QFile::setPermissions(home.path(), owner);
    }
}

TEST(StartupTest, AMissingUpdaterIsNoError)
{
    TestProgramFolder home;
    ui::ScriptedResponder responder;  // any prompt would fail the test
    EXPECT_FALSE(startUpdater(true));
    prepareProgram({"stratik"});
}

TEST(StartupTest, ProgramWideValuesStartAfresh)
{
    TestProgramFolder home;
    store("AutoCheckForUpdates", "False");
    soilClasses[21] = "Peat";
    labCaptions[3] = "WC";
    templateEditing = true;
    printJob.printCopies = 3;
    prepareProgram({"stratik"});
    EXPECT_EQ(printJob.printCopies, 1);
    EXPECT_EQ(hatchFile, home.path() + "/hatch.ini");
    EXPECT_EQ(lastPath, home.path() + "/data");
    EXPECT_EQ(soilClasses.size(), 24u);
    EXPECT_EQ(soilClasses[0], "AC");
    EXPECT_EQ(soilClasses[1], "SW");
    EXPECT_EQ(soilClasses[20], "CH");
    EXPECT_EQ(soilClasses[21], "User 1");
    EXPECT_EQ(soilClasses[23], "User 3");
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(labCaptions[i], "n/a  ");
    }
    EXPECT_EQ(units.inputDepthUnit, "feet");
    EXPECT_EQ(units.outputSmallUnitShort, "in");
    EXPECT_FALSE(templateEditing);
    EXPECT_EQ(ui::applicationTitle(), "Stratik");
}

TEST(StartupTest, LastPathComesFromTheSettings)
{
    TestProgramFolder home;
    store("AutoCheckForUpdates", "False");
    store("Last_Path", "/somewhere/else/");
    prepareProgram({"stratik"});
    EXPECT_EQ(lastPath, "/somewhere/else/");
}

TEST(StartupTest, CommandLineFileIsTrimmedUnquotedAndAbsolute)
{
    const QString here = QDir::currentPath();
    EXPECT_EQ(commandLineFile({"stratik"}), "");
    EXPECT_EQ(commandLineFile({"stratik", "   "}), "");
    EXPECT_EQ(commandLineFile({"stratik", "/data/a.stk"}), "/data/a.stk");
    EXPECT_EQ(commandLineFile({"stratik", " \"/data/my logs.stk\" "}), "/data/my logs.stk");
    EXPECT_EQ(commandLineFile({"stratik", "/data/my", "logs.stk"}), "/data/my logs.stk");
    EXPECT_EQ(commandLineFile({"stratik", "sub/a.stk"}), here + "/sub/a.stk");
}

TEST(StartupTest, InstallerLeftoversGoButSubFoldersStay)
{
    TestProgramFolder home;
    QDir(home.path()).mkpath("install/sub");
    home.write("install/setup.tmp", "x");
    home.write("install/.hidden", "x");
    home.write("install/sub/keep.txt", "x");
    cleanInstallFolder(home.file("install"));
    EXPECT_FALSE(QFile::exists(home.file("install/setup.tmp")));
    EXPECT_FALSE(QFile::exists(home.file("install/.hidden")));
    EXPECT_TRUE(QFile::exists(home.file("install/sub/keep.txt")));
    cleanInstallFolder(home.file("missing"));
    EXPECT_TRUE(installTempFolder().endsWith("/stratik/install"));
}

TEST(StartupTest, MainOpensOneEmptyDocumentAndThenTheCommandLineFile)
{
    TestProgramFolder home;
    store("AutoCheckForUpdates", "False");
    const QString sample = home.copyShipped("data/sample.stk", "data/sample.stk");
    ui::ScriptedResponder responder;
    const std::unique_ptr<frmMain> main = Main({"stratik", sample});
    ASSERT_EQ(main->documents().size(), 1u);
    frmDocument* doc = main->documents().front();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc, activeDocument);
    EXPECT_EQ(doc->Caption(), sample);
    EXPECT_EQ(doc->Tag(), "1");
    EXPECT_EQ(doc->inputvalue(4)->currentText(), "B-1");
    EXPECT_FALSE(doc->changeddata());
    EXPECT_EQ(main->tvLogs()->nodeTexts(), (QStringList{"B-1", "MW-1", "B-2"}));
    EXPECT_EQ(main->tvLogs()->selectedIndex(), 1);
    EXPECT_EQ(startupFile, "");
    EXPECT_EQ(main->mnuMRU()[0]->text(), sample);
}

TEST(StartupTest, StartingOnADocumentLeavesTheMailLibraryUnloaded)
{
    // libcurl and the thirty-odd libraries under it load when mail or an HTTP post
    // first needs them, not with every start of the program.
    TestProgramFolder home;
    store("AutoCheckForUpdates", "False");
    const QString sample = home.copyShipped("data/sample.stk", "data/sample.stk");
    ui::ScriptedResponder responder;
    const std::unique_ptr<frmMain> main = Main({"stratik", sample});
    ASSERT_EQ(main->documents().front()->Caption(), sample);
    EXPECT_EQ(dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST(StartupTest, MainWithoutCommandLineShowsDocumentOne)
{
    TestProgramFolder home;
    store("AutoCheckForUpdates", "False");
    ui::ScriptedResponder responder;
    const std::unique_ptr<frmMain> main = Main({"stratik"});
    ASSERT_EQ(main->documents().size(), 1u);
    EXPECT_EQ(main->documents().front()->Caption(), "Document 1");
    EXPECT_EQ(main->documents().front()->Tag(), "1");
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main->currentTemplateName(), "Standard Boring Log");
}

} // namespace
