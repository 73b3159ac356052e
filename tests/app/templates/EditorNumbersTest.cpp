// Hostile values typed into every number box of the template editor and into the
// columns' widths, then OK: each is refused where it is typed, naming its box, with
// the file left as it was; or saved as typed, and the print's check of the saved
// template passes. None is saved and then refused by the print, or saved otherwise
// than typed.
#include "EditorTestSupport.h"
#include "core/TemplateState.h"

#include "../document/HostileValues.h"
#include "../document/OkResponder.h"

#include "core/Strings.h"
#include "print/TemplateChecks.h"
#include "templates/ColumnsGrid.h"
#include "templates/frmCustomize.h"

#include <QLineEdit>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace stratik;

namespace {

// A number box of the editor and where the save writes it.
struct EditorBox {
    const char* name;     // objectName
    const char* caption;  // as the message names it
    const char* element;  // path under the root
    const char* item;     // attribute, or "" for the element's content
};

const EditorBox kBoxes[] = {
    {"txtValue(0)", "X-Offset", "Global/Page", "X-Offset"},
    {"txtValue(1)", "Y-Offset", "Global/Page", "Y-Offset"},
    {"txtValue(2)", "Page 1 Range", "Global/Page", "Range1"},
    {"txtValue(3)", "Page 2+ Range", "Global/Page", "Range2"},
    {"txtBottomAdjust", "Bottom line offset", "Global/Page", "BottomAdjust"},
    {"txtValue(5)", "X-Coord", "Global/Logo", "XCoord"},
    {"txtValue(6)", "Y-Coord", "Global/Logo", "YCoord"},
    {"txtValue(7)", "Width", "Global/Logo", "Width"},
    {"txtValue(12)", "X-Coord", "Global/Footer", "XCoord"},
    {"txtValue(13)", "Y-Coord", "Global/Footer", "YCoord"},
    {"txtValue(14)", "Rotation", "Global/Footer", "Rotation"},
    {"txtValue(15)", "Font Size", "Global/Footer", "FontSize"},
    {"txtValue(16)", "X-Coord", "Global/Figure", "XCoord"},
    {"txtValue(17)", "Y-Coord", "Global/Figure", "YCoord"},
    {"txtValue(19)", "Font Size", "Global/Figure", "FontSize"},
    {"txtValue(20)", "X-Coord", "Global/SheetNumber", "XCoord"},
    {"txtValue(21)", "Y-Coord", "Global/SheetNumber", "YCoord"},
    {"txtValue(22)", "Multiplier", "Print/WidthScaling", "Factor"},
    {"txtValue(25)", "Log Font Size", "Print/LogFont", "TextSize"},
    {"txtHatchDensity", "Hatch Density", "Global/HatchDensity", ""},
    {"txtLogSpacing", "Amount of vertical space", "Global/LogVerticalSpacing", ""},
};

XmlNode elementAt(const XmlNode& root, const QString& path)
{
    XmlNode node = root;
    for (const QString& tag : path.split(u'/'))
        node = node.childWithTag(tag);
    return node;
}

// The saved value reads as the number typed (a blank box keeps its default).
void expectSavedAsTyped(const QString& saved, const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return;
    bool number = false;
    const double value = typed.trimmed().toDouble(&number);
    ASSERT_TRUE(number && std::isfinite(value)) << "saved \"" << saved.left(40).toStdString() << "\"";
    EXPECT_EQ(leadingNumber(saved), value) << saved.left(40).toStdString();
    EXPECT_TRUE(isNumber(saved.trimmed())) << saved.left(40).toStdString();
}

class EditorNumbers : public EditorTest {
protected:
    // Opens the editor on file.
    void open(const QString& file)
    {
        editor_ = std::make_unique<frmCustomize>(nullptr, &currentTemplate());
        QString error;
        ASSERT_TRUE(editor_->fillfields(file, &error)) << error.toStdString();
        editor_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor_.get()));
    }
    // Types each value into a box (through set) and presses OK, then checks the outcome.
    void tryValues(const QString& file, const std::function<void(frmCustomize&, const QString&)>& set,
                   const QString& named, const std::function<QString(const XmlNode&)>& savedValue)
    {
        // Each value taken is a save, each refused one a message: the named values
        // each kind comes in, without the family.
        for (const QString& typed : hostileValues(0).mid(0, 12)) {
            SCOPED_TRACE(QString("%1: \"%2\"").arg(named, typed.left(20)).toStdString());
            const QByteArray before = bytes(file);
            const qsizetype messages = responder_.messages.size();
            set(*editor_, typed);
            editor_->cmdOK_Click();
            if (responder_.messages.size() > messages) {
                EXPECT_TRUE(responder_.messages.last().contains(named)) << responder_.messages.last().toStdString();
                EXPECT_TRUE(editor_->isVisible());
                EXPECT_EQ(bytes(file), before);
            } else {
                const XmlNode saved = root(file);
                EXPECT_EQ(templateNumbersProblem(saved, file).toStdString(), "");
                expectSavedAsTyped(savedValue(saved), typed);
                editor_->show();
            }
        }
        // What the next box is tried with: the value the template came with.
        set(*editor_, savedValue(root(file)));
    }

    OkResponder responder_;
    std::unique_ptr<frmCustomize> editor_;
};

} // namespace

TEST_F(EditorNumbers, EveryNumberBoxRefusesWhereTypedOrSavesWhatThePrintTakes)
{
    const QString file = writeTemplate();
    open(file);
    for (const EditorBox& box : kBoxes) {
        tryValues(
            file,
            [&](frmCustomize& editor, const QString& typed) {
                editor.findChild<QLineEdit*>(QLatin1String(box.name))->setText(typed);
            },
            QStringLiteral("\"%1").arg(QLatin1String(box.caption)),
            [&](const XmlNode& saved) {
                const XmlNode element = elementAt(saved, QLatin1String(box.element));
                return *box.item ? element.attr(QLatin1String(box.item)) : element.content();
            });
    }
}

TEST_F(EditorNumbers, EveryColumnWidthRefusesWhereTypedOrSavesWhatThePrintTakes)
{
    // The depth column (its place fixed), a column in the middle, the last one.
    const QString file = writeTemplate();
    open(file);
    for (const int row : {2, 4, 6}) {
        tryValues(
            file,
            [&](frmCustomize& editor, const QString& typed) {
                editor.QVGrid_Columns()->TextMatrix(row, kColWidth, typed);
            },
            QStringLiteral("\"Width (in)\" of column %1").arg(row),
            [&](const XmlNode& saved) {
                for (const XmlNode& column : saved.childWithTag("Print").childrenWithTag("Column"))
                    if (column.attr("Index") == QString::number(row))
                        return column.attr("Width");
                return QString();
            });
    }
}

// Width "50" used to be saved without a word and then printed the column across the
// sheet, the columns after it off the sheet.
TEST_F(EditorNumbers, AColumnThatWouldEndOffTheSheetIsRefusedNamingIt)
{
    const QString file = writeTemplate();
    frmCustomize editor(nullptr, &currentTemplate());
    ASSERT_TRUE(editor.fillfields(file));
    editor.QVGrid_Columns()->TextMatrix(4, kColWidth, "50");
    const QByteArray before = bytes(file);
    editor.cmdOK_Click();
    ASSERT_EQ(responder_.messages.size(), 1);
    EXPECT_EQ(responder_.messages[0].toStdString(),
              "The \"Width (in)\" of column 4 (\"MATERIAL DESCRIPTION\") makes the column end 51.6 inches from the "
              "sheet's left edge, beyond the sheet's 8.5 inches. The template was not saved.");
    EXPECT_EQ(bytes(file), before);
    // The focus is on the cell, on the columns page.
    EXPECT_EQ(editor.QVGrid_Columns()->Row(), 4);
    EXPECT_EQ(editor.QVGrid_Columns()->Col(), kColWidth);
}
