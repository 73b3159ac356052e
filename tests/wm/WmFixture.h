#pragma once
// The main window on a real desktop (tests/wm/under-openbox.sh), at the size the
// program gives it, with one empty log open and scripted message answers.
#include "MainTestSupport.h"
#include "RealInput.h"

#include "core/ProgramState.h"
#include "document/frmDocument.h"
#include "main/frmMain.h"

#include <grid/QV_Grid.h>
#include <ui/ScriptedResponder.h>

#include <QComboBox>
#include <memory>

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>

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

// The centre of a grid cell on the screen, the cell scrolled into view first.
inline QPoint cellCentre(QV_Grid* grid, int row, int col)
{
    auto* view = grid->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    const QModelIndex index = view->model()->index(row, col);
    view->scrollTo(index);
    return view->viewport()->mapToGlobal(view->visualRect(index).center());
}

// The centre of the tab of tabs whose caption is caption.
inline QPoint tabCentre(const QTabBar* tabs, const QString& caption)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption)
            return tabs->mapToGlobal(tabs->tabRect(i).center());
    return {};
}

// For its lifetime the program's messages are real message boxes, as the user sees
// them (they take the keyboard from the window behind them); each is answered by a
// real Return, its default button, once it holds the keyboard. Their texts are kept.
class RealMessageBoxes {
public:
    RealMessageBoxes() : previous_(ui::setDialogResponder(nullptr))
    {
        timer_.callOnTimeout([this] { answerShownBox(); });
        timer_.start(50);
    }
    ~RealMessageBoxes() { ui::setDialogResponder(previous_); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    const QStringList& texts() const { return texts_; }

private:
    void answerShownBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answering_ || answered_.contains(box))
            return;
        answering_ = true;
        answered_ << box;
        texts_ << box->text();
        if (realinput::holdsKeyboard(box))
            realinput::key("Return");
        answering_ = false;
    }

    ui::DialogResponder* previous_;
    QTimer timer_;
    QList<QPointer<QMessageBox>> answered_;
    QStringList texts_;
    bool answering_ = false;
};
