#pragma once
// Program-wide state shared by the windows, the document file routines and the
// printers: the main window's link and the pick-list type words. The template's
// values live in core/TemplateValues.h. The document window references live beside the window
// (document/frmDocument.h), out of reach of the rooms below it; so do each window's
// units (document/DocumentUnits.h).
#include <QString>
#include <QStringList>
#include <array>

namespace stratik {

// What the document window and the document file routines need of the main window.
// The main window implements it; tests give a stand-in.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    // Name of the selected template ("" when none).
    virtual QString currentTemplateName() const = 0;
    // Caption of the document window the commands act on; "" when there is none.
    // Error reports attach it.
    virtual QString activeDocumentCaption() const = 0;
    // Texts of the template tree's nodes in index order (node 1 first).
    virtual QStringList templateNodeTexts() const = 0;
    // Selects template node index (1-based); an index outside the tree selects nothing.
    virtual void selectTemplateNode(int index) = 0;
    // Lists the "Label" of every dataset of file in the logs tree (empties it first).
    virtual void fillrecords(const QString& file) = 0;
    // The same from labels already read from file (the file is not read again).
    virtual void listLogs(const QString& file, const QStringList& labels)
    {
        (void)labels;
        fillrecords(file);
    }
    // Number of nodes of the logs tree; selects node index (1-based), 0 selects none.
    virtual int logNodeCount() const = 0;
    virtual void selectLogNode(int index) = 0;
    // Shows the saved or unsaved icon on the frame.
    virtual void showModifiedIcon(bool unsaved) = 0;
    // True while the frame is minimised (the document layout then does nothing).
    virtual bool isMinimized() const = 0;
    // The Save command on the active document window; true when the log was saved.
    virtual bool saveActiveDocument() = 0;
    // Applies the selected template to the active document window (a click in the
    // template tree).
    virtual void applySelectedTemplate() = 0;
};

// The one main window (nullptr until it exists).
extern MainWindowLink* mainForm;

// Unit words and conversion factors of a log's input and output systems (see
// unitWordsFor in core/Units.h); each document window owns those of its log.
struct UnitWords {
    QString inputDepthUnit = "feet", inputDepthUnitShort = "ft";
    QString inputSmallUnit = "inch", inputSmallUnitShort = "in";
    QString inputWeightUnitShort;
    QString outputDepthUnit = "feet", outputDepthUnitShort = "ft";
    QString outputSmallUnit = "inch", outputSmallUnitShort = "in";
    QString outputWeightUnitShort;
    QString outputFootWord = "foot", outputFootShort = "ft";
    double depthFactor = 1, lengthFactor = 1, weightFactor = 1, outputSmallPerDepth = 12;
};

// Type words that the header dialogs offer; read from and written to defaults.ini.
extern QStringList elevationTypeList;
extern QStringList hammerTypeList;
extern QStringList bitTypeList;

// Restores every value above, and the current template's soil classes, lab
// captions and log text size, to their start-up state (start-up and tests).
void resetProgramState();

// Program-wide values that the start routine sets and the windows read and change.
extern QString updaterPath;   // the outside updater program in the program folder
extern QString startupFile;   // the document named on the command line; the first Open consumes it
extern QString lastPath;      // the folder in which the file dialogs start
extern bool templateEditing;  // while true, protected templates may be changed

} // namespace stratik
