// After File > Save the window shows exactly what the file now holds: every
// control and every grid cell as a fresh open of the saved file shows them, with
// the values the save normalises (formatted depths, empty rows dropped, spaces in
// empty boxes, the hammer text), the log unmodified and the file's stamp kept.
#include "MainWindowFixture.h"

#include "core/DocumentFile.h"

#include <grid/QV_Grid.h>

#include <QCheckBox>
#include <QLineEdit>

#include <functional>
#include <map>

using namespace stratik;

namespace {

bool insideGrid(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QV_Grid*>(w))
            return true;
    return false;
}

// What the window shows, one line per control or grid cell, by control name.
QStringList shown(const frmDocument& doc)
{
    QStringList lines;
    for (const QWidget* w : doc.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || insideGrid(w))
            continue;
        const QString hidden = w->isHidden() ? QStringLiteral(" hidden") : QString();
        if (const auto* grid = qobject_cast<const QV_Grid*>(w)) {
            lines << name + QStringLiteral(" %1 x %2").arg(grid->Rows()).arg(grid->Cols()) + hidden;
            for (int r = 0; r < grid->Rows(); ++r)
                for (int c = 0; c < grid->Cols(); ++c)
                    if (const QString text = grid->TextMatrix(r, c); !text.isEmpty())
                        lines << name + QStringLiteral("(%1, %2) = ").arg(r).arg(c) + text;
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            lines << name + " = " + combo->currentText() + QStringLiteral(" #%1").arg(combo->currentIndex()) + hidden;
        } else if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
            if (!qobject_cast<const QComboBox*>(w->parentWidget()))
                lines << name + " = " + box->text() + hidden;
        } else if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
            lines << name + QStringLiteral(" = %1").arg(int(check->checkState())) + hidden;
        }
        // Where each box's cursor stands, and what is selected in it.
        const auto* combo = qobject_cast<const QComboBox*>(w);
        const QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<const QLineEdit*>(w);
        if (edit && (combo || !qobject_cast<const QComboBox*>(w->parentWidget())))
            lines << name + QStringLiteral(" cursor %1 selected \"%2\"").arg(edit->cursorPosition()).arg(edit->selectedText());
    }
    return lines;
}

// The lines of one list that the other lacks, for the failure message.
QString difference(const QStringList& saved, const QStringList& opened)
{
    QString out;
    for (const QString& line : saved)
        if (!opened.contains(line))
            out += "\n  after Save only: " + line;
    for (const QString& line : opened)
        if (!saved.contains(line))
            out += "\n  fresh open only: " + line;
    return out;
}

struct SavedEdit {
    const char* name;
    int log;  // 1-based position in the sample document
    std::function<void(frmDocument&)> edit;
};

void PrintTo(const SavedEdit& c, std::ostream* os) { *os << c.name; }

void clearRow(QV_Grid* grid, int row)
{
    for (int c = 1; c < grid->Cols(); ++c)
        grid->TextMatrix(row, c, QString());
}

const SavedEdit kEdits[] = {
    {"HeaderValue", 1, [](frmDocument& d) { d.inputvalue(1)->setEditText("Changed project"); }},
    {"HammerTextTheSaveRewrites", 1, [](frmDocument& d) { d.inputvalue(18)->setEditText("140 lb, 30\" drop"); }},
    {"EmptiedBoxesGetASpace", 1, [](frmDocument& d) {
         d.textFigure()->clear();
         d.txtXCoord()->clear();
         d.inputvalue(4)->setEditText(QString());
     }},
    {"LayerChanged", 1, [](frmDocument& d) { d.QV_Grid1()->TextMatrix(3, 6, "Clayey sand, grey\r\nwet"); }},
    {"LayerAdded", 1, [](frmDocument& d) {
         d.QV_Grid1()->TextMatrix(18, 1, "80");
         d.QV_Grid1()->TextMatrix(18, 4, "CL");
     }},
    {"LayerRemovedLeavesAnEmptyRow", 1, [](frmDocument& d) { clearRow(d.QV_Grid1(), 2); }},
    {"EveryLayerRemoved", 3, [](frmDocument& d) {
         for (int r = 1; r < d.QV_Grid1()->Rows(); ++r)
             clearRow(d.QV_Grid1(), r);
     }},
    {"RowsBeyondTheGridsSize", 1, [](frmDocument& d) {
         d.QV_Grid1()->Rows(70);
         d.QV_Grid1()->TextMatrix(65, 6, "A layer far down");
     }},
    {"SampleValue", 1, [](frmDocument& d) { d.QV_Grid2()->TextMatrix(2, 5, "12-15-18"); }},
    {"SampleRowLeftEmpty", 3, [](frmDocument& d) { clearRow(d.QV_Grid2(), 1); }},
    {"ImageAdded", 1, [](frmDocument& d) {
         d.QV_Grid3()->TextMatrix(1, 1, "5");
         d.QV_Grid3()->TextMatrix(1, 5, "photo.jpg");
     }},
    {"WellNumbersTheSaveFormats", 2, [](frmDocument& d) {
         d.QV_GridBackfill()->TextMatrix(2, 1, "1.50");
         d.qv_gridPipe(0)->TextMatrix(1, 2, "30.0 ft");
         d.QV_GridLabels()->TextMatrix(3, 1, "010");
     }},
    {"WellRowsTheSaveLeavesOut", 2, [](frmDocument& d) {
         d.QV_GridBackfill()->TextMatrix(3, 3, QString());      // no material
         d.qv_gridPipe(1)->TextMatrix(1, 1, "60");              // bottom above top
         d.QV_GridLabels()->TextMatrix(1, 2, QString());        // points nowhere: a space
         d.QV_GridLabels()->TextMatrix(12, 1, "70");            // a depth and nothing else
     }},
    {"WellEntries", 2, [](frmDocument& d) {
         d.txtCasing(0)->setText("0.5");
         d.txtOffsetDepth()->setText("x");
         frmDocument::setCheckValue(d.checkPipe(1), 0);
         frmDocument::setCheckValue(d.checkWellBox(), 0);
     }},
    {"HeaderChecks", 1, [](frmDocument& d) {
         frmDocument::setCheckValue(d.checkSampling(), 1);
         frmDocument::setCheckValue(d.checkDepth(), 1);
     }},
};

class SaveShowsFileTest : public MainWindowTest, public ::testing::WithParamInterface<SavedEdit> {};

TEST_P(SaveShowsFileTest, WindowShowsWhatAFreshOpenShows)
{
    const SavedEdit& c = GetParam();
    open(sample_);
    if (c.log > 1)
        clickLog(c.log);
    c.edit(*doc());
    doc()->modified(true);
    if (doc()->inputvalue(4)->currentText().isEmpty())
        responder_.answerInput("Log");
    // A box whose text the Save keeps and whose cursor already stands where it ends
    // sees no cursor move: each move is announced, to accessibility among others.
    // (The offset box holding no whole number is emptied and filled again, as an
    // open does, so that it forgets the last whole number it held.)
    struct Before {
        QString text;
        int cursor = 0;
        int moves = 0;
        QMetaObject::Connection watch;
    };
    std::map<QLineEdit*, Before> boxes;
    for (QLineEdit* box : doc()->findChildren<QLineEdit*>()) {
        if (insideGrid(box) || box == doc()->txtOffsetDepth())
            continue;
        Before& before = boxes[box];
        before = {box->text(), box->cursorPosition()};
        before.watch = QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [&before] { ++before.moves; });
    }
    ASSERT_TRUE(main_->mnuFileSave_Click());
    for (auto& [box, before] : boxes) {
        QObject::disconnect(before.watch);
        if (box->text() == before.text && box->cursorPosition() == before.cursor)
            EXPECT_EQ(before.moves, 0) << (box->parentWidget()->objectName() + u'/' + box->objectName()).toStdString();
    }

    const QStringList saved = shown(*doc());
    EXPECT_FALSE(doc()->changeddata());
    EXPECT_EQ(doc()->Tag(), QString::number(c.log));
    EXPECT_EQ(doc()->boundStamp(), fileStamp(sample_));
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), c.log);
    QStringList labels;
    for (int k = 1; k <= main_->tvLogs()->nodeCount(); ++k)
        labels << main_->tvLogs()->nodeText(k);
    EXPECT_EQ(labels, labelsOf(sample_));

    // A fresh open reads the file from disk into the same window.
    DocumentFile::forgetLastDocument();
    open(sample_);
    if (c.log > 1)
        clickLog(c.log);
    const QStringList opened = shown(*doc());
    EXPECT_TRUE(saved == opened) << difference(saved, opened).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Edits, SaveShowsFileTest, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
