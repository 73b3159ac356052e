#pragma once
// A temporary program folder (with the shipped templates and the sample document)
// and registry for one test, the XML component registered in it, and helpers to
// write and read small document and template files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + '/' + name; }
    QString write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;
    // Copies a shipped file (relative to shipped/files) to name in this folder.
    QString copyShipped(const QString& shipped, const QString& name) const;
    // Sets the program up as a user first finds it in this folder: no update check,
    // a fresh program state, the shipped sample document in data/ and the shipped
    // hatch.ini beside the program (printing without it says so). Returns the
    // sample's path.
    QString installAsShipped() const;

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    QByteArray oldRegistry_;
    QByteArray oldCache_;
};

// A document file of logs with these labels; each log's "Description" of its one layer
// is its label followed by " layer".
QByteArray documentWithLogs(const QStringList& labels);
// The labels of the logs of a document file, in order.
QStringList labelsOf(const QString& file);
// A template file: root attributes Version and Template as given.
QByteArray templateText(const QString& version, const QString& isProtected);
// The path of a fixture of this folder.
QString fixture(const QString& name);
