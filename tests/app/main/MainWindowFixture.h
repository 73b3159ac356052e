#pragma once
// A main window on a temporary program folder with the shipped templates and the
// sample document, one empty document window open, and scripted dialog answers.
#include "MainTestSupport.h"

#include "core/ProgramState.h"
#include "core/XmlNode.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "main/frmMain.h"

#include <ui/ScriptedResponder.h>

#include <QComboBox>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    stratik::frmDocument* doc() const { return stratik::activeDocument; }
    // Opens file through the Open command and its dialog.
    void open(const QString& file);
    // Releases the left (or right) mouse button over node k of the logs tree.
    void clickLog(int k, int button = 1);
    // Types text into header input index, as the user would.
    void type(int index, const QString& text);
    QString input(int index) const { return doc()->inputvalue(index)->currentText(); }
    // Header input index of dataset position (0-based) of file.
    static QString headerOf(const QString& file, int position, int index);

    TestProgramFolder home_;
    ui::ScriptedResponder responder_;
    std::unique_ptr<stratik::frmMain> main_;
    QString sample_;
};
