#pragma once
// Writing the editor's values back into the template they were read from.
#include "templates/TemplateFields.h"

#include <QString>

class QV_Grid;

namespace stratik {

class XmlNode;
struct TemplateState;

// The most log columns the editor writes (grid rows below the heading row).
inline constexpr int kMaxColumnRows = 20;

// "" when tree (as loadTemplate read it from file) can take the values of grid;
// otherwise the message that says why not: a protected template while template
// editing is off, a missing element, too few Column elements or too many rows, an
// enabled column without a numeric width, a sampler legend of more than nine items,
// a column line without the line after it.
QString saveProblem(const XmlNode& tree, const QString& file, const QV_Grid& grid);

// A box of the editor whose value printing would refuse, and why: a sentence that
// names the box. box is the box's objectName, or "" for a cell of the columns grid
// (row and col).
struct BoxProblem {
    QString message;
    QString box;
    int row = -1, col = -1;
    explicit operator bool() const { return !message.isEmpty(); }
};
// The first box of fields (in the order the window shows them) or width cell of grid
// whose value the print's check of the saved template would refuse, or that the
// save would write otherwise than typed; none when every one passes. A blank box
// keeps its default.
BoxProblem valuesProblem(const TemplateFields& fields, const QV_Grid& grid);

// Writes fields and grid into tree and saves it over file (temporary file, then
// rename). Also sets values' logTextSize, soilClasses 21 to 23 and
// userMaterialDescriptions, fills its empty legend entries with " " (its legend
// grown to the editor's boxes first), and puts the defaults into the hatch
// density and spacing fields when blank. False, with the message in *error, when
// saveProblem or valuesProblem finds one (nothing changed) or the file cannot be written (the file
// stays as it was).
bool saveTemplate(XmlNode& tree, const QString& file, TemplateFields& fields, const QV_Grid& grid,
                  TemplateState& values, QString* error);

// Every empty text of the fields becomes " " (the OK button's check before the save).
void blankEmptyFields(TemplateFields& fields);

} // namespace stratik
