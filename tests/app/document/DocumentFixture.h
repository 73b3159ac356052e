#pragma once
// A document window with a stand-in main window, a temporary program folder and
// the XML component registered in the test program's registry.
#include "core/ProgramState.h"
#include "core/DefaultsFile.h"
#include "document/WindowLog.h"
#include "document/frmDocument.h"

#include <grid/QV_Grid.h>
#include <ui/ScriptedResponder.h>

#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// What the document routines ask of the main window, recorded.
class FakeMainWindow : public stratik::MainWindowLink {
public:
    QString templateName;
    QStringList templates{"Boring Logs", "Well Logs", "User Templates", "Standard", "Well", "Metric"};
    int selectedTemplate = 0;
    QStringList listedFiles;
    int logNodes = 0;
    int selectedLog = -1;
    int templateApplied = 0;
    std::vector<bool> icons;

    QString currentTemplateName() const override { return templateName; }
    QString activeDocumentCaption() const override { return stratik::commandDocumentCaption(); }
    QStringList templateNodeTexts() const override { return templates; }
    void selectTemplateNode(int index) override
    {
        selectedTemplate = index;
        if (index >= 1 && index <= templates.size())
            templateName = templates[index - 1];
    }
    void fillrecords(const QString& file) override { listedFiles << file; }
    int logNodeCount() const override { return logNodes; }
    void selectLogNode(int index) override { selectedLog = index; }
    void showModifiedIcon(bool unsaved) override { icons.push_back(unsaved); }
    bool isMinimized() const override { return false; }
    bool saveActiveDocument() override { return saveResult; }
    void applySelectedTemplate() override { ++templateApplied; }
    bool saveResult = true;
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new window, made the active document.
    std::unique_ptr<stratik::frmDocument> newWindow();

    QString file(const QString& name) const { return home_.path() + '/' + name; }
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& content) const;

    // Typing into a combo's or grid's text as the user would have (no handlers run).
    static void setText(QComboBox* combo, const QString& text) { combo->setEditText(text); }

    QTemporaryDir home_;
    QByteArray oldHome_;
    FakeMainWindow main_;
    std::unique_ptr<stratik::frmDocument> doc_;
};

// The path of a fixture of this folder.
QString fixture(const QString& name);
QByteArray readFile(const QString& path);
// Sets cells 1, 2, ... of a grid row, and reads cells 1 to cols of one.
inline void fillRow(QV_Grid* grid, int row, const QStringList& cells)
{
    for (int i = 0; i < cells.size(); ++i)
        grid->TextMatrix(row, i + 1, cells[i]);
}
inline QStringList rowOf(QV_Grid* grid, int row, int cols)
{
    QStringList cells;
    for (int col = 1; col <= cols; ++col)
        cells << grid->TextMatrix(row, col);
    return cells;
}
