/*
 * Checks how the program folder is picked, how long the pick lasts and which files a per-user copy
 * receives. The table test hands resolveProgramFolder() plain values, so it needs no environment.
 * The others create a TestHome, which sets STRATIK_HOME and drops the remembered folder before
 * programFolder() is asked.
 */
#include "TestHome.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using stratik::ProgramFolderSources;

TEST(ProgramFolder, ResolvesHomeThenExecutableFolderThenPerUserCopy)
{
    struct Case {
        ProgramFolderSources sources;
        QString folder;
    };
    // A non-empty first value wins whatever the rest say, less its trailing slash. Next comes the
    // second value, but only with the flag true; otherwise "stratik" is added to the fourth, or to
    // .local/share under the fifth when the fourth is empty.
    const Case cases[] = {
        {{"/tmp/stratik-test/", "/opt/stratik", true, "", "/home/eng"}, "/tmp/stratik-test"},
        {{"/tmp/stratik-test", "/opt/stratik", false, "/x", "/home/eng"}, "/tmp/stratik-test"},
        {{"", "/opt/stratik", true, "/x", "/home/eng"}, "/opt/stratik"},
        {{"", "/usr/lib/stratik", false, "/home/eng/data/", "/home/eng"}, "/home/eng/data/stratik"},
        {{"", "/usr/lib/stratik", false, "", "/home/eng"}, "/home/eng/.local/share/stratik"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stratik::resolveProgramFolder(c.sources), c.folder) << c.folder.toStdString();
}

TEST(ProgramFolder, FollowsStratikHome)
{
    TestHome home;
    EXPECT_EQ(stratik::programFolder(), home.path());
}

TEST(ProgramFolder, IsWorkedOutOnceARun)
{
    TestHome home;
    const QString folder = stratik::programFolder();
    QTemporaryDir elsewhere;
    qputenv("STRATIK_HOME", elsewhere.path().toUtf8());
    EXPECT_EQ(stratik::programFolder(), folder) << "the environment is read on the first call only";
    // Without this the new value would stay unseen. The destructor of home forgets the folder
    // again, so later tests don't get this one.
    stratik::forgetProgramFolder();
    EXPECT_EQ(stratik::programFolder(), elsewhere.path());
}

TEST(ProgramFolder, PerUserCopyTakesMissingShippedFilesAndKeepsTheUsersOwn)
{
    TestHome install;
    QDir(install.path()).mkpath("templates");
    QDir(install.path()).mkpath("data");
    install.write("templates/Boring.tpl", "<Template/>");
    install.write("hatch.ini", "shipped hatch");
    install.write("defaults.ini", "shipped defaults");
    install.write("data/sample.stk", "<Document/>");
    install.write("libQV_CellGrid.so", "not a shipped file");

    QTemporaryDir user;
    QFile edited(user.path() + "/defaults.ini");
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write("the user's defaults");
    // Flushes the text to disk before the copy looks at the folder.
    edited.close();

    // This target does not exist yet; the next one already holds its own defaults.ini.
    stratik::copyShippedFiles(install.path(), user.path() + "/stratik");
    stratik::copyShippedFiles(install.path(), user.path());

    QFile kept(user.path() + "/defaults.ini");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's defaults");
    EXPECT_TRUE(QFile::exists(user.path() + "/templates/Boring.tpl"));
    EXPECT_TRUE(QFile::exists(user.path() + "/data/sample.stk"));
    EXPECT_TRUE(QFile::exists(user.path() + "/hatch.ini"));
    EXPECT_FALSE(QFile::exists(user.path() + "/libQV_CellGrid.so"));
    EXPECT_TRUE(QFile::exists(user.path() + "/stratik/templates/Boring.tpl")) << "creates the folder it copies into";
}

} // namespace
