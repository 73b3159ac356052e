// Every writer of the program keeps the file it writes, as users keep their files:
// the backups and look-alike names beside it, its owner and group (saved by root
// or by a member of its group), its mode, ACLs and extended attributes, every
// name of a hard link; a writable file in a folder the user cannot write is
// saved; and the folder is synced after a rename. The registry file alone is
// always private (0600, no ACL), whatever it had.
#include "../main/MainTestSupport.h"

#include "core/DefaultsFile.h"
#include "core/DocumentFile.h"
#include "core/XmlNode.h"
#include "spell/clsWordTree.h"

#include <draw/PrinterSurface.h>
#include <registry/registry.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <functional>

using namespace stratik;

namespace {

// The ids differ from each other and from root's 0, so a file that changed hands shows a wrong
// number.
constexpr uid_t kOwner = 1002;   // the file's owner
constexpr uid_t kMember = 1001;  // another user, a member of the file's group
constexpr gid_t kGroup = 2000;

// One row of the parameter table. The fixture puts initial into file, and written() later takes
// any other non-empty content as proof of a write, so write must really change what the file
// holds.
struct Writer {
    const char* name;
    const char* file;
    QByteArray initial;
    std::function<bool(const QString& path, QString* why)> write;
    bool isPrivate = false;  // the registry
    bool renames = true;     // false: appends in place
};

bool writeDocument(const QString& path, QString* why)
{
    DocumentFile::forgetLastDocument();
    DocumentFile document;
    return document.open(path, why) && document.root().updateAttribute("Title", "Changed") && document.save(why);
}

bool writeTemplate(const QString& path, QString* why)
{
    XmlNode root = XmlNode::create(why);
    if (!root || !root.loadFile(path) || !root.updateAttribute("Version", "2.9.70"))
        return false;
    return root.save(path, why);
}

bool writeDefaults(const QString& path, QString* why)
{
    // The list is a global that the writer reads, and it stays changed in this process; under
    // writeAs only the child's copy changes.
    headerPickLists[1] = QStringList{"Changed"};
    std::array<QString, 19> ids;
    return writeDefaultsFile(path, ids, why);
}

bool writeRegistry(const QString& path, QString* why)
{
    // The registry finds its file through this variable, so it points at the target for one write.
    // The failure text is fetched before the old value goes back, while this write is still the
    // latest one.
    const QByteArray old = qgetenv("STRATIK_REGISTRY");
    qputenv("STRATIK_REGISTRY", path.toUtf8());
    // A value that reached the file counts as set; a step that failed on the way
    // (the folder's sync) is still told.
    const bool ok = registry::setValue(registry::Root::CurrentUser, "Software\\Quarne Software\\Stratik", "Last_Path",
                                       "/changed") &&
                    registry::lastWriteFailure().empty();
    if (!ok && why)
        *why = QString::fromStdString(registry::lastWriteFailure());
    qputenv("STRATIK_REGISTRY", old);
    return ok;
}

// The word is not in the row's list of sand and clay, so there is something to append.
bool writeDictionary(const QString& path, QString* why) { return appendWord(path, "qwxzyv", why); }

bool writePdf(const QString& path, QString* why)
{
    draw::PrinterSettings settings;
    settings.deviceName = QString::fromLatin1(draw::kPrintToPdf);
    settings.pdfFileName = path;
    draw::PrinterSurface printer(settings);
    printer.Line(100, 100, 2000, 2000);
    // The error text is read only after EndDoc, so a failure while the PDF is finished counts too;
    // an empty text means success.
    printer.EndDoc();
    if (why)
        *why = printer.errorText();
    return printer.errorText().isEmpty();
}

// The last two values of a row are isPrivate and renames, by position: the dictionary is neither
// private nor renamed into place. Each name becomes the end of a test's name, so it must be
// unique.
const Writer kWriters[] = {
    {"Document", "log.stk", documentWithLogs({"B-1", "B-2"}), writeDocument},
    {"Template", "mine.tpl", templateText("2.9", "false"), writeTemplate},
    {"Defaults", "defaults.ini", "<Defaults></Defaults>\n", writeDefaults},
    {"Registry", "registry", "; Stratik registry\n", writeRegistry, true},
    {"Dictionary", "dictionary.txt", "sand\r\nclay\r\n", writeDictionary, false, false},
    {"Pdf", "log.pdf", "%PDF-1.4 the older log\n", writePdf},
};

QByteArray contents(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

struct stat statOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

class FileWritersTest : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override
    {
        // Reachable by the other users of the tests: the folder, and the registry
        // that finds the XML component.
        ::chmod(QFile::encodeName(home_.path()).constData(), 0755);
        ::chmod(QFile::encodeName(home_.file("registry")).constData(), 0644);
        folder_ = home_.file("files");
        QDir().mkpath(folder_);
        target_ = folder_ + u'/' + QString::fromLatin1(GetParam().file);
        writeInitial(target_);
    }
    void writeInitial(const QString& path) const
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(GetParam().initial);
    }
    bool written(const QString& path) const
    {
        const QByteArray now = contents(path);
        return now != GetParam().initial && now != "<missing>" && !now.isEmpty();
    }
    // Hidden names are included so that a temporary file left behind under a dot name shows up;
    // sorting makes two listings comparable.
    QStringList files() const { return QDir(folder_).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Runs the writer as another user in a child process: "" when it wrote, else why not.
    QString writeAs(uid_t uid, std::vector<gid_t> groups) const
    {
        int out[2];
        if (::pipe(out) != 0)
            return "no pipe";
        // The user is changed in a child because giving up root cannot be undone, and the other
        // tests still need it.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(out[0]);
            qputenv("XDG_DATA_HOME", QFile::encodeName(home_.file("userdata")));
            QString why;
            // Groups go first: once setresuid has dropped root, the process may no longer change
            // them. Real, effective and saved ids are all set, so root cannot be taken back.
            // groups[0] becomes the primary group, so the list must not be empty.
            const bool ok = ::setgroups(groups.size(), groups.data()) == 0 &&
                            ::setresgid(groups[0], groups[0], groups[0]) == 0 && ::setresuid(uid, uid, uid) == 0 &&
                            GetParam().write(target_, &why);
            // The prefix keeps the text non-empty even when the writer gave no reason, since an
            // empty text means that it wrote.
            const QByteArray text = ok ? QByteArray() : ("failed: " + why).toUtf8();
            [[maybe_unused]] const ssize_t n = ::write(out[1], text.constData(), size_t(text.size()));
            ::_exit(0);
        }
        ::close(out[1]);
        QByteArray text;
        char buffer[512];
        // read gives 0 only when no write end is open, which is why the parent closed its own
        // first. Reading comes before waitpid, so a child with a long text cannot hang on a full
        // pipe.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        ::close(out[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A crashed child sends no text, which would otherwise look like success.
        if (!WIFEXITED(status))
            return "the writer died";
        return QString::fromUtf8(text);
    }

    TestProgramFolder home_;
    QString folder_;
    QString target_;
};

TEST_P(FileWritersTest, KeepsBackupsAndLookAlikesBesideTheFile)
{
    // Names a writer might mistake for its own temporary or old files: numbered backups, one with
    // more text after the number, a plain tilde and an editor's swap file. They all hold the
    // initial text, so an overwritten one is noticed.
    const QStringList others = {GetParam().file + QStringLiteral(".~1~"), GetParam().file + QStringLiteral(".~9~"),
                                GetParam().file + QStringLiteral(".~77777~notes"), GetParam().file + QStringLiteral("~"),
                                u'.' + QString::fromLatin1(GetParam().file) + QStringLiteral(".swp")};
    for (const QString& name : others)
        writeInitial(folder_ + u'/' + name);
    const QStringList before = files();
    QString why;
    ASSERT_TRUE(GetParam().write(target_, &why)) << why.toStdString();
    EXPECT_TRUE(written(target_));
    QStringList after = files();
    after.removeAll(QString::fromLatin1(GetParam().file) + QStringLiteral(".lock"));  // the registry's lock
    EXPECT_EQ(after, before);
    for (const QString& name : others)
        EXPECT_EQ(contents(folder_ + u'/' + name), GetParam().initial) << name.toStdString();
}

TEST_P(FileWritersTest, KeepsOwnerAndGroupWhenRootSaves)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    // The writer runs as root here, so a new file put in the target's place would belong to 0
    // unless it were given the old owner and group.
    ASSERT_EQ(::chown(QFile::encodeName(target_).constData(), kOwner, kGroup), 0);
    QString why;
    ASSERT_TRUE(GetParam().write(target_, &why)) << why.toStdString();
    EXPECT_TRUE(written(target_));
    EXPECT_EQ(statOf(target_).st_uid, kOwner);
    EXPECT_EQ(statOf(target_).st_gid, kGroup);
}

TEST_P(FileWritersTest, KeepsOwnerAndGroupWhenAGroupMemberSaves)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "setting up files of other users needs root";
    const QByteArray folder = QFile::encodeName(folder_), target = QFile::encodeName(target_);
    // The group may create and rename in the folder, so replacing the file is possible, but a
    // member cannot give a new file to kOwner. The owner check at the end fails if the file was
    // simply replaced.
    ASSERT_EQ(::chown(folder.constData(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0775), 0);
    ASSERT_EQ(::chown(target.constData(), kOwner, kGroup), 0);
    ASSERT_EQ(::chmod(target.constData(), 0664), 0);
    QDir().mkpath(home_.file("userdata"));
    ::chmod(QFile::encodeName(home_.file("userdata")).constData(), 0777);
    // kGroup is only a supplementary group: a file this user creates gets group 1001 by default,
    // so the later check for 2000 means something.
    const QString refused = writeAs(kMember, {kMember, kGroup});
    if (GetParam().isPrivate) {
        // Another user's private file cannot be made private by this one: it is not written.
        EXPECT_FALSE(refused.isEmpty());
        EXPECT_EQ(contents(target_), GetParam().initial);
    } else {
        EXPECT_EQ(refused.toStdString(), "");
        EXPECT_TRUE(written(target_));
        // Its owner can still write it.
        EXPECT_EQ(statOf(target_).st_mode & 0777, 0664u);
    }
    EXPECT_EQ(statOf(target_).st_uid, kOwner);
    EXPECT_EQ(statOf(target_).st_gid, kGroup);
}

TEST_P(FileWritersTest, KeepsModeAclAndAttributes)
{
    const QByteArray target = QFile::encodeName(target_);
    ASSERT_EQ(::chmod(target.constData(), 0640), 0);
    if (!run("setfacl", {"-m", "u:1003:rw", target_}).isEmpty() ||
        ::setxattr(target.constData(), "user.origin", "field", 5, 0) != 0)
        GTEST_SKIP() << "this file system keeps no ACLs or user attributes";
    // Read after setfacl, not assumed to be 0640: with an ACL the group bits show the mask, which
    // the rw entry widens, so the mode becomes 0660.
    const mode_t mode = statOf(target_).st_mode & 07777;
    QString why;
    ASSERT_TRUE(GetParam().write(target_, &why)) << why.toStdString();
    EXPECT_TRUE(written(target_));
    // The attribute holds five bytes with no terminator; the zeroed buffer supplies the one that
    // EXPECT_STREQ needs.
    char value[16] = {};
    EXPECT_EQ(::getxattr(target.constData(), "user.origin", value, sizeof value), 5);
    EXPECT_STREQ(value, "field");
    const QString acl = run("getfacl", {"-c", target_});
    if (GetParam().isPrivate) {
        // It may hold the mail password: nobody else gets to read it.
        EXPECT_EQ(statOf(target_).st_mode & 07777, 0600u);
        EXPECT_FALSE(acl.contains("user:1003")) << acl.toStdString();
    } else {
        EXPECT_EQ(statOf(target_).st_mode & 07777, mode);
        EXPECT_TRUE(acl.contains("user:1003:rw-")) << acl.toStdString();
    }
}

TEST_P(FileWritersTest, WritesEveryNameOfAHardLink)
{
    const QString other = home_.file("other-name");
    ASSERT_EQ(::link(QFile::encodeName(target_).constData(), QFile::encodeName(other).constData()), 0);
    QString why;
    ASSERT_TRUE(GetParam().write(target_, &why)) << why.toStdString();
    EXPECT_TRUE(written(target_));
    EXPECT_EQ(contents(other), contents(target_));
    // Replacing the target by rename would give it a new inode and leave the other name with the
    // old content; one inode number for both rules that out.
    EXPECT_EQ(statOf(other).st_ino, statOf(target_).st_ino);
    EXPECT_EQ(files(), QStringList{QString::fromLatin1(GetParam().file)} +
                           (GetParam().isPrivate ? QStringList{"registry.lock"} : QStringList{}));
}

TEST_P(FileWritersTest, SavesAWritableFileInAFolderItCannotWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "setting up files of other users needs root";
    const QByteArray folder = QFile::encodeName(folder_), target = QFile::encodeName(target_);
    // User 1001 owns the file but cannot add a name to the folder, so neither a temporary file nor
    // a lock can be made there: the write has to go into the file itself.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);  // root's
    ASSERT_EQ(::chown(target.constData(), kMember, kMember), 0);
    ASSERT_EQ(::chmod(target.constData(), 0644), 0);
    QDir().mkpath(home_.file("userdata"));
    ::chmod(QFile::encodeName(home_.file("userdata")).constData(), 0777);
    EXPECT_EQ(writeAs(kMember, {kMember}).toStdString(), "");
    EXPECT_TRUE(written(target_));
    EXPECT_EQ(statOf(target_).st_uid, kMember);
    EXPECT_EQ(files(), QStringList{QString::fromLatin1(GetParam().file)});
}

TEST_P(FileWritersTest, SyncsTheFolderAfterTheRename)
{
    if (!GetParam().renames)
        GTEST_SKIP() << "an appended file keeps its place in the folder";
    // Makes the step named dirsync fail with EIO. It is unset straight after the write, before any
    // check, so later tests are not hit by it.
    qputenv("STRATIK_FAIL_FILE_STEP", "dirsync:EIO");
    QString why;
    const bool ok = GetParam().write(target_, &why);
    qunsetenv("STRATIK_FAIL_FILE_STEP");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(why.contains("syncing its folder")) << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writers, FileWritersTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
