/*
 * Edits a template with the editor's window or without it. The first way fills a form from the
 * file and shows it modally; the second reads the template into fields, grid and tree, lets the
 * detection change the fields, and saves from the same three. Both work on the caller's
 * TemplateState, so what the loading puts there outlives the call.
 */
#include "templates/TemplateEditor.h"

#include "core/ProgramState.h"
#include "core/XmlNode.h"
#include "templates/TemplateCatalog.h"
#include "templates/ColumnsGrid.h"
#include "templates/TemplateLoad.h"
#include "templates/TemplateSave.h"
#include "templates/TypeDetection.h"
#include "templates/frmCustomize.h"

#include <grid/QV_Grid.h>
#include <ui/Dialogs.h>

namespace stratik {

void customizeTemplate(const QString& templateFile, const LogGrids& logGrids, TemplateState& values)
{
    frmCustomize editor(nullptr, &values);
    editor.setLogGrids(logGrids);
    QString error;
    if (!templateFile.isEmpty() && !editor.fillfields(templateFile, &error)) {
        ui::messageBox(error, ui::Buttons::Ok, ui::Icon::Exclamation, editor.windowTitle());
        return;
    }
    ui::execDialog(editor);
}

DetectionResult detectTemplateTypes(int code, const QString& templateFile, const LogGrids& logGrids,
                                    TemplateState& values)
{
    // A code of 3 is 1 + 2 and runs both detections below; a code outside 1 to 3 returns the
    // default NotRun before the file is touched.
    if (code <= 0 || code > 3)
        return {};
    if (isProtectedTemplate(templateFile) && !templateEditing)
        return {DetectionOutcome::Protected,
                QStringLiteral("The template \"%1\" is a protected template; the types in use were not saved into it.")
                    .arg(templateFile)};
    TemplateFields fields = initialFields(values);
    QV_Grid grid;
    setUpColumnsGrid(grid);
    XmlNode tree;
    QString error;
    if (!loadTemplate(templateFile, fields, grid, tree, values, &error))
        return {DetectionOutcome::Failed, error};
    if (code & 1)
        autosoiltypes2(fields, logGrids.layers);
    if (code & 2)
        autosamplers(fields, logGrids.samples, values);
    if (!saveTemplate(tree, templateFile, fields, grid, values, &error))
        return {DetectionOutcome::Failed, error};
    return {DetectionOutcome::Saved, {}};
}

} // namespace stratik
