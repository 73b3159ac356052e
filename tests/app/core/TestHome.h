/*
 * Redirects STRATIK_HOME and STRATIK_REGISTRY to a fresh temporary folder while the object lives,
 * then puts the old values back. Both ends call forgetProgramFolder() after changing the
 * variables, so the next programFolder() reads them anew. The environment belongs to the whole
 * process, so objects must end in reverse order of creation.
 */
#pragma once
// A temporary program folder and registry for one test; both environment
// variables are restored when it ends.
#include "core/ProgramFolder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

class TestHome {
public:
    TestHome()
        : oldHome_(qgetenv("STRATIK_HOME")), oldRegistry_(qgetenv("STRATIK_REGISTRY"))
    {
        qputenv("STRATIK_HOME", dir_.path().toUtf8());
        qputenv("STRATIK_REGISTRY", (dir_.path() + "/registry").toUtf8());
        stratik::forgetProgramFolder();
    }
    ~TestHome()
    {
        restore("STRATIK_HOME", oldHome_);
        restore("STRATIK_REGISTRY", oldRegistry_);
        stratik::forgetProgramFolder();
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + '/' + name; }

    // Replaces an existing file; a subfolder in name must exist already, since QFile creates none.
    QString write(const QString& name, const QByteArray& content) const
    {
        QFile out(file(name));
        out.open(QIODevice::WriteOnly);
        out.write(content);
        return out.fileName();
    }

    QByteArray read(const QString& name) const
    {
        QFile in(file(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    static void restore(const char* name, const QByteArray& value)
    {
        // Null means the variable was unset, which differs from being set to an empty text.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir dir_;
    QByteArray oldHome_;
    QByteArray oldRegistry_;
};
