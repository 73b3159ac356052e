// The start routine against a temporary program folder and registry.
#include "MainTestSupport.h"
#include "core/TemplateState.h"

#include "core/ProgramState.h"
#include "main/Startup.h"
#include "print/PrintRequest.h"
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
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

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

// A layout of folders for an updater, in a folder of the test's own: folders made
// with a mode and owner, the updater stand-in, and links.
class UpdaterLayout {
public:
    QString path(const QString& name) const { return base_.path() + '/' + name; }
    void folder(const QString& name, mode_t mode, uid_t owner = ::geteuid()) const
    {
        QDir().mkpath(path(name));
        ASSERT_EQ(::chown(QFile::encodeName(path(name)).constData(), owner, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), mode), 0);
    }
    QString updater(const QString& name) const
    {
        QFile out(path(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << name.toStdString();
        out.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/updater-ran.txt\"\n");
        out.close();
        ::chmod(QFile::encodeName(path(name)).constData(), 0700);
        return path(name);
    }
    void link(const QString& name, const QString& target) const { ASSERT_TRUE(QFile::link(target, path(name))); }

private:
    QTemporaryDir base_;
};

// Another user's account: the owner of folders a test gives away (needs root).
constexpr uid_t kNobody = 65534;

// The updater runs only from a path that no one but root and the user controls, links
// followed: a link into a folder all may write, a folder of another user and a folder
// above the program that all may write each let another user put a program of theirs
// in its place. A folder all may write with the sticky bit (as /tmp) is no such folder:
// what the user owns in it no one else may replace.
TEST(StartupTest, UpdaterOnAPathOthersControlIsNotStarted)
{
    TestProgramFolder home;
    struct Case {
        const char* what;
        std::function<QString(const UpdaterLayout&)> make;  // the updater's path
        const char* named;  // what the message says; null: the updater runs
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"a link into a folder all may write",
         [](const UpdaterLayout& l) {
             l.folder("program", 0755);
             l.folder("shared", 0777);
             l.link("program/Upkeep", l.updater("shared/Upkeep"));
             return l.path("program/Upkeep");
         },
         "/shared can be changed by users other than its owner"},
        {"a folder owned by another user",
         [](const UpdaterLayout& l) {
             l.folder("program", 0755, kNobody);
             return l.updater("program/Upkeep");
         },
         "/program belongs to another user (", true},
        {"a folder above it all may write",
         [](const UpdaterLayout& l) {
             l.folder("open", 0777);
             l.folder("open/program", 0700);
             return l.updater("open/program/Upkeep");
         },
         "/open above it can be changed by users other than its owner"},
        {"a link owned by another user in a folder of the sticky kind",
         [](const UpdaterLayout& l) {
             l.folder("tmp", 01777);
             l.folder("real", 0700);
             l.link("tmp/Upkeep", l.updater("real/Upkeep"));
             ::lchown(QFile::encodeName(l.path("tmp/Upkeep")).constData(), kNobody, gid_t(-1));
             return l.path("tmp/Upkeep");
         },
         "belongs to another user (", true},
        {"the user's own folders, below one of the sticky kind, through a link",
         [](const UpdaterLayout& l) {
             l.folder("tmp", 01777);
             l.folder("tmp/program", 0755);
             l.folder("real", 0700);
             l.link("tmp/program/Upkeep", "../../real/Upkeep");
             l.updater("real/Upkeep");
             return l.path("tmp/program/Upkeep");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0) {
            std::printf("skipped \"%s\": giving a folder to another user needs root\n", c.what);
            continue;
        }
        UpdaterLayout layout;
        updaterPath = c.make(layout);
        const QString ran = QFileInfo(updaterPath).absolutePath() + "/updater-ran.txt";
        const QString realRan = QFileInfo(QFileInfo(updaterPath).canonicalFilePath()).absolutePath() + "/updater-ran.txt";
        ui::ScriptedResponder responder;
        if (c.named)
            responder.answerMessage(ui::Answer::Ok);
        const bool started = startUpdater(true);
        if (c.named) {
            EXPECT_FALSE(started) << c.what;
            ASSERT_EQ(responder.messageTexts().size(), 1) << c.what;
            EXPECT_TRUE(responder.messageTexts()[0].startsWith("The updater was not started: ")) << c.what;
            EXPECT_TRUE(responder.messageTexts()[0].contains(c.named))
                << c.what << ": " << responder.messageTexts()[0].toStdString();
            QThread::msleep(300);
            EXPECT_FALSE(QFile::exists(ran) || QFile::exists(realRan)) << c.what;
        } else {
            EXPECT_TRUE(started) << c.what;
            EXPECT_TRUE(waitForFile(ran, 5000)) << c.what;
            EXPECT_TRUE(responder.messageTexts().isEmpty()) << c.what;
        }
    }
}

// Folders of every kind in a chain above the updater, its own or reached through a
// link: the updater is refused exactly when one of them is another user's or may be
// written by others without the sticky bit.
TEST(StartupTest, UpdaterRefusalFollowsEveryFolderOnItsPath)
{
    struct Kind {
        mode_t mode;
        bool others;  // given to another user (only as root)
        bool safe;
    };
    const Kind kinds[] = {{0755, false, true},  {0700, false, true},   {0775, false, false},
                          {0777, false, false}, {01777, false, true},  {0755, true, false}};
    std::mt19937 random(74);
    const int kindCount = ::geteuid() == 0 ? int(std::size(kinds)) : int(std::size(kinds)) - 1;
    for (int round = 0; round < 40; ++round) {
        UpdaterLayout layout;
        bool safe = true;
        QString description;
        // Two chains: the one the program is named by and, half the time, the one a link leads into.
        const auto chain = [&](const QString& top) {
            QString folder = top;
            const int depth = 1 + int(random() % 3);
            for (int i = 0; i < depth; ++i) {
                folder += QStringLiteral("/d%1").arg(i);
                const Kind& kind = kinds[random() % unsigned(kindCount)];
                layout.folder(folder, kind.mode, kind.others ? kNobody : ::geteuid());
                safe = safe && kind.safe;
                description += QStringLiteral(" %1%2:%3").arg(folder).arg(kind.others ? "(other)" : "").arg(kind.mode, 0, 8);
            }
            return folder;
        };
        const QString named = chain("a") + "/Upkeep";
        if (random() % 2) {
            layout.link(named, layout.updater(chain("b") + "/Upkeep"));
            description += " (link)";
        } else {
            layout.updater(named);
        }
        EXPECT_EQ(updaterRefusal(layout.path(named)).isEmpty(), safe) << description.toStdString();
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
    currentTemplate().soilClasses[21] = "Peat";
    currentTemplate().labCaptions[3] = "WC";
    templateEditing = true;
    printOptions().copies = 3;
    prepareProgram({"stratik"});
    EXPECT_EQ(printOptions().copies, 1);
    EXPECT_EQ(hatchFile, home.path() + "/hatch.ini");
    EXPECT_EQ(lastPath, home.path() + "/data");
    EXPECT_EQ(currentTemplate().soilClasses.size(), 24u);
    EXPECT_EQ(currentTemplate().soilClasses[0], "AC");
    EXPECT_EQ(currentTemplate().soilClasses[1], "SW");
    EXPECT_EQ(currentTemplate().soilClasses[20], "CH");
    EXPECT_EQ(currentTemplate().soilClasses[21], "User 1");
    EXPECT_EQ(currentTemplate().soilClasses[23], "User 3");
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(currentTemplate().labCaptions[i], "n/a  ");
    }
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

TEST(StartupTest, StartingOnADocumentLeavesTheLateLibrariesUnloaded)
{
    // libcurl (mail, HTTP posts) and libcups (a job on a printer asking the print
    // service something), with the dozens of libraries under them, load when first
    // needed, not with every start of the program.
    TestProgramFolder home;
    store("AutoCheckForUpdates", "False");
    const QString sample = home.copyShipped("data/sample.stk", "data/sample.stk");
    ui::ScriptedResponder responder;
    const std::unique_ptr<frmMain> main = Main({"stratik", sample});
    ASSERT_EQ(main->documents().front()->Caption(), sample);
    for (const char* library : {"libcurl.so.4", "libcups.so.2"})
        EXPECT_EQ(dlopen(library, RTLD_LAZY | RTLD_NOLOAD), nullptr) << library;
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
