#pragma once
// The main window on a real desktop (tests/wm/under-openbox.sh), at the size the
// program gives it, with one empty log open and scripted message answers.
#include "MainTestSupport.h"
#include "RealInput.h"

#include "core/ProgramState.h"
#include "document/frmDocument.h"
#include "main/frmMain.h"

#include <ui/ScriptedResponder.h>

#include <QComboBox>
#include <memory>

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

class WmMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        home_.installAsShipped();
        main_ = std::make_unique<stratik::frmMain>();
        main_->show();
        main_->LoadNewDoc();
        ASSERT_TRUE(realinput::holdsKeyboard(main_.get()));
    }
    void TearDown() override
    {
        main_.reset();
        stratik::resetProgramState();
    }
    stratik::frmDocument* doc() const { return stratik::activeDocument; }

    TestProgramFolder home_;
    ui::ScriptedResponder responder_;
    std::unique_ptr<stratik::frmMain> main_;
};
