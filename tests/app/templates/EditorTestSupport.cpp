#include "EditorTestSupport.h"

#include "core/ProgramState.h"
#include "core/Startup.h"
#include "print/PrintValues.h"
#include "templates/ColumnsGrid.h"
#include "templates/TemplateLoad.h"
#include "templates/TemplateSave.h"

#include <ui/Dialogs.h>

#include <QFile>

using namespace stratik;

void applyLegends(const QString& file)
{
    XmlNode root = XmlNode::create();
    ASSERT_TRUE(root.loadFile(file));
    const XmlNode key = root.childWithTag("Key");
    for (int k = 0; k < key.countWithTag("SymbolLegend"); ++k) {
        const XmlNode legend = key.nthChildWithTag("SymbolLegend", k);
        const int n = legend.countWithTag("Item");
        if (legend.attr("Title") == "TYPICAL MATERIAL GRAPHIC SYMBOLS") {
            legendSymbols = QStringList(std::max(n, 49), "Unused");
            legendDescriptions = QStringList(std::max(n, 49), "Unused");
            legendIsSoil = QList<bool>(std::max(n, 49), false);
            if (n < 49)
                for (int i = n; i < 47; ++i)
                    legendSymbols[i] = legendDescriptions[i] = QString();
            if (n < 48)
                legendSymbols[47] = legendDescriptions[47] = "Granite";
            for (int i = 0; i < n; ++i) {
                const XmlNode item = legend.nthChildWithTag("Item", i);
                const int slot = item.attr("ID").isEmpty() ? i : item.attr("ID").toInt();
                legendSymbols[slot] = item.attr("Symbol").trimmed();
                legendDescriptions[slot] = item.attr("Description").trimmed();
                legendIsSoil[slot] = item.attr("SymbolType").trimmed() == "Soil";
            }
        } else if (legend.attr("Title") == "TYPICAL SAMPLER GRAPHIC SYMBOLS") {
            samplerSymbols = {};
            samplerDescriptions = {};
            for (int i = 0; i < n && i < 9; ++i) {
                const XmlNode item = legend.nthChildWithTag("Item", i);
                samplerSymbols[size_t(i + 1)] =
                    item.attr("Name").trimmed().isEmpty() ? item.attr("Symbol") : item.attr("Name");
                samplerDescriptions[size_t(i + 1)] = item.attr("Description");
            }
            if (samplerSymbols[9].isEmpty()) {
                samplerSymbols[9] = "Other2";
                samplerDescriptions[9] = "Other sampler type";
            }
        }
    }
}

void EditorTest::SetUp()
{
    ui::setApplicationTitle("Stratik");
    resetProgramState();
    resetPrintValues();
    templateEditing = false;
    lastPath = home_.path() + "/data/";
}

void EditorTest::TearDown()
{
    grid_.reset();
    tree_ = {};
    resetProgramState();
    resetPrintValues();
}

QString EditorTest::writeTemplate(const Edits& edits, const QString& name)
{
    QFile in(QStringLiteral(STRATIK_FIXTURES "/app/templates/small.tpl"));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    for (const auto& [from, to] : edits) {
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(text.indexOf(from), from.size(), to);
    }
    const QString file = home_.write("templates/" + name + ".tpl", text);
    applyLegends(file);
    return file;
}

bool EditorTest::load(const QString& file, QString* error)
{
    fields_ = initialFields();
    grid_ = std::make_unique<QV_Grid>();
    setUpColumnsGrid(*grid_);
    return loadTemplate(file, fields_, *grid_, tree_, error);
}

bool EditorTest::save(const QString& file, QString* error)
{
    return saveTemplate(tree_, file, fields_, *grid_, error);
}

XmlNode EditorTest::root(const QString& file)
{
    XmlNode node = XmlNode::create();
    EXPECT_TRUE(node.loadFile(file)) << file.toStdString();
    return node;
}
