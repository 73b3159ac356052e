#include "DocumentFixture.h"

#include "core/DatasetLoader.h"

#include <NorvaneXml.h>
#include <com/server.h>

namespace {

// The test program's registry learns the XML component once.
class RegisterEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string error;
        ASSERT_EQ(com::registerServer(std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so", false, &error), S_OK)
            << error;
    }
};

[[maybe_unused]] ::testing::Environment* const kRegister =
    ::testing::AddGlobalTestEnvironment(new RegisterEnvironment);

} // namespace

void DocumentTest::SetUp()
{
    oldHome_ = qgetenv("STRATIK_HOME");
    qputenv("STRATIK_HOME", home_.path().toUtf8());
    stratik::resetProgramState();
    stratik::headerPickLists = {};
    stratik::defaultsRead = false;
    stratik::resetTemplateWarnings();
    stratik::mainForm = &main_;
    doc_ = newWindow();
}

void DocumentTest::TearDown()
{
    doc_.reset();
    stratik::resetProgramState();
    if (oldHome_.isNull())
        qunsetenv("STRATIK_HOME");
    else
        qputenv("STRATIK_HOME", oldHome_);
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
