/*
 * Prepares a clean program state for each editor test and gives it templates to work on.
 * writeTemplate saves an edited copy of the fixture and fills the current template's legends from
 * it. load then reads a file into the fields, grid and tree, and save writes from those same
 * members, so load has to come first: it creates the grid that save dereferences.
 */
#include "EditorTestSupport.h"
#include "core/TemplateState.h"

#include "document/WindowLog.h"
#include "core/ProgramState.h"
#include "main/Startup.h"
#include "print/MaterialLegend.h"
#include "render/PrintValues.h"
#include "print/SamplerLegend.h"
#include "templates/ColumnsGrid.h"
#include "templates/TemplateLoad.h"
#include "templates/TemplateSave.h"

#include <ui/Dialogs.h>

#include <QFile>

using namespace stratik;

void applyLegends(const QString& file)
{
    // A broken template (as some tests write) keeps what the builders filled so far.
    buildSamplerLegend(file, activeHeaderCaptions(), currentTemplate());
    buildMaterialLegend(file, currentTemplate());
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
    // ASSERT macros need a function returning void, so a failure here is reported and the function
    // goes on.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    for (const auto& [from, to] : edits) {
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        // Only the first match is replaced, and a later edit sees the text the earlier ones left.
        text.replace(text.indexOf(from), from.size(), to);
    }
    const QString file = home_.write("templates/" + name + ".tpl", text);
    applyLegends(file);
    return file;
}

bool EditorTest::load(const QString& file, QString* error)
{
    fields_ = initialFields(currentTemplate());
    grid_ = std::make_unique<QV_Grid>();
    setUpColumnsGrid(*grid_);
    return loadTemplate(file, fields_, *grid_, tree_, currentTemplate(), error);
}

bool EditorTest::save(const QString& file, QString* error)
{
    return saveTemplate(tree_, file, fields_, *grid_, currentTemplate(), error);
}

XmlNode EditorTest::root(const QString& file)
{
    XmlNode node = XmlNode::create();
    EXPECT_TRUE(node.loadFile(file)) << file.toStdString();
    return node;
}
