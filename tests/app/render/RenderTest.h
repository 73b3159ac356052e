#pragma once
// A recording surface in device pixels, a temporary program folder for the trace
// log, the print values and dot sequence put back before every test, and a job and
// a page context of the test's own for the renderers to draw with.
#include "core/ProgramFolder.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "render/PrintValues.h"
#include "render/FillPrimitives.h"
#include "render/LogColumns.h"

#include <QFile>
#include <ostream>
#include <QStringList>
#include <QTemporaryDir>
#include <draw/RecordingSurface.h>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "{\n";
    for (const QString& s : list)
        *os << "  \"" << s.toStdString() << "\"\n";
    *os << "}";
}
QT_END_NAMESPACE

// The recorded calls of a surface, without their device-pixel half (kept where
// that is all a call records: a fill mode, a rotated text), only those starting
// with one of names when given.
inline QStringList recorded(const draw::RecordingSurface& on, const QStringList& names = {})
{
    QStringList out;
    for (QString line : on.lines()) {
        const qsizetype bar = line.indexOf(QLatin1String(" | "));
        if (bar > 0 && !line.startsWith(QLatin1String("SetPolyFillMode")) &&
            !line.startsWith(QLatin1String("RotatedText")))
            line.truncate(bar);
        bool wanted = names.isEmpty();
        for (const QString& name : names)
            wanted = wanted || line.startsWith(name + QLatin1Char(' '));
        if (wanted)
            out << line;
    }
    return out;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldHome_ = qgetenv("STRATIK_HOME");
        qputenv("STRATIK_HOME", home_.path().toUtf8());
        stratik::forgetProgramFolder();
        stratik::resetPrintValues();
        stratik::resetScatterSequence();
    }
    void TearDown() override
    {
        if (oldHome_.isNull())
            qunsetenv("STRATIK_HOME");
        else
            qputenv("STRATIK_HOME", oldHome_);
        stratik::forgetProgramFolder();
    }

    QStringList drawn(const QStringList& names = {}) const { return recorded(surface, names); }

    QString programFile(const QString& name) const { return home_.filePath(name); }

    QTemporaryDir home_;
    QByteArray oldHome_;
    draw::RecordingSurface surface{600, 8.5, 11, draw::kPixels};
    stratik::PrintJobState job;
    stratik::PageContext context;
};

// A letter page in inches set to Courier New 10, whose characters all have one width,
// for the text routines.
class TextPageTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        page.setFontName(QStringLiteral("Courier New"));
        page.setFontSize(10);
        page.clearLines();
    }

    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
};

// Compares text with the golden file fixtures/<folder>/<name>; with
// STRATIK_UPDATE_GOLDEN set the file is written instead.
inline void expectGolden(const QString& name, const QStringList& lines,
                         const QString& folder = QStringLiteral("app/render"))
{
    const QString path = QStringLiteral(STRATIK_FIXTURES "/") + folder + QLatin1Char('/') + name;
    const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (!qEnvironmentVariableIsEmpty("STRATIK_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(text.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), text.toStdString()) << name.toStdString();
}
