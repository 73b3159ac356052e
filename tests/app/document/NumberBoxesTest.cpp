// Hostile values typed into every number box of the layer, sample and image dialogs
// and of the groundwater dialog: each is refused where it is typed, naming its box,
// or stored as typed and read by the print as the number typed. None is stored and
// then refused or read otherwise by the print.
#include "DocumentFixture.h"

#include "core/Strings.h"
#include "core/Units.h"
#include "dialogs/RecordConversions.h"
#include "dialogs/RecordDialog.h"
#include "dialogs/frmWater.h"

#include "HostileValues.h"
#include "OkResponder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <random>

using namespace stratik;

namespace {

// A box of a record dialog: where its value is stored, and what the print reads it as.
struct Box {
    QV_Grid* (frmDocument::*grid)() const;
    const char* name;   // objectName of the box, or of the combo box holding it
    int column;         // the grid column it is stored in
    const char* named;  // the caption its message names
    NumberKind kind;
};

// True when the print reads stored as the number it shows: a number written with
// "." in the range the box takes (font size "Default" in any letter case).
bool printsAsTyped(const QString& stored, NumberKind kind)
{
    if (kind == NumberKind::FontSize && stored.compare("default", Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double value = stored.toDouble(&number);
    if (!number || !std::isfinite(value) || leadingNumber(stored) != value)
        return false;
    switch (kind) {
    case NumberKind::Depth: return value >= 0 && value <= kDeepestDepth;
    case NumberKind::Offset: return std::abs(value) <= kDeepestDepth;
    case NumberKind::FontSize: return value >= kSmallestFontSize && value <= kLargestFontSize;
    }
    return false;
}

class NumberBoxesTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        doc_->show();
        doc_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(doc_.get()));
        fillRow(doc_->QV_Grid1(), 1, {"0", "Known (-----)", "", "SM", "", "Silty sand", "Default"});
        fillRow(doc_->QV_Grid1(), 2, {"10", "Known (-----)", "", "CL", "", "Clay", "Default"});
        fillRow(doc_->QV_Grid2(), 1, {"2.5", "None"});
        fillRow(doc_->QV_Grid3(), 1, {"4", "Material Description", "Left", "1", ""});
    }

    // Opens row of grid with a click, and plays script on its dialog.
    void open(QV_Grid* grid, int row, const std::function<void(RecordDialog&)>& script)
    {
        QTabBar* bar = doc_->TabStrip1();
        const int tab = grid == doc_->QV_Grid1() ? 0 : grid == doc_->QV_Grid2() ? 1 : 2;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        responder_.script = [script](QDialog& d) {
            auto* record = qobject_cast<RecordDialog*>(&d);
            ASSERT_NE(record, nullptr);
            script(*record);
        };
        auto* view = grid->findChild<QAbstractItemView*>("MSFlexGrid1");
        const QModelIndex cell = view->model()->index(row, 1);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
        responder_.script = nullptr;
    }

    static QLineEdit* boxOf(QWidget& d, const char* name)
    {
        if (auto* combo = d.findChild<QComboBox*>(QLatin1String(name)))
            return combo->lineEdit();
        return d.findChild<QLineEdit*>(QLatin1String(name));
    }

    OkResponder responder_;
};

} // namespace

TEST_F(NumberBoxesTest, EveryRecordNumberBoxRefusesWhereTypedOrKeepsWhatThePrintReadsAsTyped)
{
    const Box boxes[] = {
        {&frmDocument::QV_Grid1, "txtTop", 1, "Top of Layer (ft)", NumberKind::Depth},
        {&frmDocument::QV_Grid1, "txtBottom", 3, "Bracket Bottom (ft)", NumberKind::Depth},
        {&frmDocument::QV_Grid1, "comboFontSize", 7, "Font Size Override", NumberKind::FontSize},
        {&frmDocument::QV_Grid2, "txtTop", 1, "Top (ft)", NumberKind::Depth},
        {&frmDocument::QV_Grid2, "txtLength", 4, "Sample Length (in)", NumberKind::Depth},
        {&frmDocument::QV_Grid2, "txtOffset", 16, "Vertical Label Offset (log units)", NumberKind::Offset},
        {&frmDocument::QV_Grid2, "comboFontSize", 17, "Font Size Override", NumberKind::FontSize},
        {&frmDocument::QV_Grid3, "txtTop", 1, "Top of picture (feet depth, on log)", NumberKind::Depth},
        {&frmDocument::QV_Grid3, "txtImageHeight", 4, "Scaled Length (feet, on log)", NumberKind::Depth},
    };
    const QStringList values = hostileValues();
    for (const Box& box : boxes) {
        QV_Grid* grid = (doc_.get()->*box.grid)();
        const int row = grid == doc_->QV_Grid1() ? 2 : 1;
        open(grid, row, [&](RecordDialog& d) {
            for (const QString& typed : values) {
                if (QString(box.name) == "txtBottom")
                    d.findChild<QRadioButton*>("optBoundary(3)")->click();  // a thin layer has a bottom
                SCOPED_TRACE(QString("%1 %2: \"%3\"").arg(box.named).arg(box.column).arg(typed.left(20)).toStdString());
                const qsizetype messages = responder_.messages.size();
                boxOf(d, box.name)->setText(typed);
                // Leaving the row stores it, or keeps the dialog on the box with a message.
                d.cmdNext_Click();
                if (responder_.messages.size() > messages) {
                    EXPECT_TRUE(responder_.messages.last().startsWith(u'"' + QString(box.named) + u'"'))
                        << responder_.messages.last().toStdString();
                    EXPECT_EQ(d.recordnumber, row);
                    QWidget* focus = d.focusWidget();
                    EXPECT_TRUE(focus == boxOf(d, box.name) || focus == boxOf(d, box.name)->parentWidget());
                    EXPECT_FALSE(typed.trimmed().isEmpty());
                    EXPECT_FALSE(numberBoxProblem(box.kind, "x", typed).isEmpty());
                } else {
                    const QString stored = grid->TextMatrix(row, box.column);
                    QString expected = typed.trimmed();
                    if (box.kind == NumberKind::FontSize && expected.compare("default", Qt::CaseInsensitive) == 0)
                        expected = "Default";
                    // A thin layer's bottom above its top is stored as the top.
                    const QString top = grid->TextMatrix(row, 1);
                    if (box.column == 3 && expected.toDouble() < top.toDouble())
                        expected = top;
                    EXPECT_EQ(stored.trimmed(), expected);
                    EXPECT_TRUE(printsAsTyped(stored.trimmed(), box.kind)) << stored.toStdString();
                    d.cmdPrevious_Click();
                    ASSERT_EQ(d.recordnumber, row);
                }
                d.cmdRevert_Click();
            }
            d.cmdDone_Click();
        });
    }
}

// The groundwater dialog's depths: refused on OK naming the box, or built into the
// text as typed.
TEST_F(NumberBoxesTest, EveryGroundwaterDepthRefusesWhereTypedOrIsWrittenAsTyped)
{
    struct Depth {
        int option;
        const char* name;
        const char* label;
    };
    const Depth depths[] = {{0, "txtATD", "Label4"}, {0, "txtWait", "Label5"}, {4, "txtDateLevel", "lblDate"}};
    for (const Depth& depth : depths) {
        for (const QString& typed : hostileValues()) {
            SCOPED_TRACE(QString("%1: \"%2\"").arg(depth.name, typed.left(20)).toStdString());
            frmWater dialog;
            dialog.fill(QString());
            dialog.findChild<QRadioButton*>(QString("optMeasured(%1)").arg(depth.option))->click();
            dialog.findChild<QLineEdit*>(depth.name)->setText(typed);
            dialog.findChild<QLineEdit*>(depth.option == 0 ? "txtTime" : "txtDate")->setText("24 hours");
            const qsizetype messages = responder_.messages.size();
            dialog.cmdOK_Click();
            const QString label = dialog.findChild<QLabel*>(depth.label)->text();
            if (responder_.messages.size() > messages) {
                EXPECT_TRUE(responder_.messages.last().startsWith("The depth before \"" + label + '"'))
                    << responder_.messages.last().toStdString();
                EXPECT_NE(dialog.result(), QDialog::Accepted);
            } else {
                EXPECT_TRUE(typed.trimmed().isEmpty() || dialog.resultText().contains(typed.trimmed() + " feet"))
                    << dialog.resultText().toStdString();
                EXPECT_TRUE(typed.trimmed().isEmpty() || printsAsTyped(typed.trimmed(), NumberKind::Depth));
            }
        }
    }
}
