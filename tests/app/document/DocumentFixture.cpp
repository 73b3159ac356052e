/*
 * Prepares the process and each test for the document window tests. Before the first test an
 * environment object registers the XML component under a file lock. SetUp then points STRATIK_HOME
 * at a temporary folder, resets the program's global state, installs the fake main window and
 * opens a document window; TearDown undoes this in an order that lets the window go first.
 */
#include "DocumentFixture.h"

#include "core/ProgramFolder.h"
#include "document/DatasetLoader.h"

#include <NorvaneXml.h>
#include <com/server.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The test program's registry learns the XML component once. Test cases run as
// parallel processes on one registry file: the first registers under a lock, the
// others find the registration and leave it alone.
class RegisterEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* registryFile = std::getenv("STRATIK_REGISTRY");
        const std::string lockPath =
            std::string(registryFile ? registryFile : "/tmp/stratik_document_tests") + ".register-lock";
        const int lock = ::open(lockPath.c_str(), O_CREAT | O_RDWR, 0644);
        ASSERT_GE(lock, 0);
        ::flock(lock, LOCK_EX);
        std::string error;
        const HRESULT hr =
            com::ensureRegistered(std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so", CLSID_NorvaneXml, &error);
        ::flock(lock, LOCK_UN);
        ::close(lock);
        // Checked only after the lock is released: a failing ASSERT returns at once and would
        // otherwise leave the lock held.
        ASSERT_TRUE(SUCCEEDED(hr)) << error;
    }
};

// Runs at static initialisation, before any test starts; gtest owns and deletes the object.
[[maybe_unused]] ::testing::Environment* const kRegister =
    ::testing::AddGlobalTestEnvironment(new RegisterEnvironment);

} // namespace

void DocumentTest::SetUp()
{
    oldHome_ = qgetenv("STRATIK_HOME");
    qputenv("STRATIK_HOME", home_.path().toUtf8());
    stratik::forgetProgramFolder();
    stratik::resetProgramState();
    stratik::headerPickLists = {};
    stratik::defaultsRead = false;
    stratik::resetTemplateWarnings();
    // Set before newWindow(), so the window is built with a main window in place.
    stratik::mainForm = &main_;
    doc_ = newWindow();
}

void DocumentTest::TearDown()
{
    doc_.reset();
    stratik::resetProgramState();
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so both are restored as they were.
    if (oldHome_.isNull())
        qunsetenv("STRATIK_HOME");
    else
        qputenv("STRATIK_HOME", oldHome_);
    stratik::forgetProgramFolder();
}

std::unique_ptr<stratik::frmDocument> DocumentTest::newWindow()
{
    auto doc = std::make_unique<stratik::frmDocument>();
    doc->setCaption("Document 1");
    stratik::activeDocument = doc.get();
    return doc;
}

QByteArray DocumentTest::read(const QString& name) const { return readFile(file(name)); }

void DocumentTest::write(const QString& name, const QByteArray& content) const
{
    QFile out(file(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
}

QString fixture(const QString& name) { return QStringLiteral(STRATIK_FIXTURES "/app/document/") + name; }

QByteArray readFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}
