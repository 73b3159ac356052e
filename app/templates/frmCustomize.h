#pragma once
// frmCustomize, the "Template Customization" window: edits one log template (page,
// columns, fonts, key legends, user materials). The logic lives in TemplateLoad,
// TemplateSave and TypeDetection; this window shows the values and edits them.
#include "core/TemplateState.h"
#include "core/XmlNode.h"
#include "templates/TemplateFields.h"
#include "templates/TemplateSave.h"
#include "templates/TypeDetection.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QV_Grid;
class QWidget;

namespace stratik {

class frmCustomize : public QDialog {
    Q_OBJECT
public:
    // Builds the window and runs its load (Form_Load). values: the template's values
    // it edits along with the file (its legends, user materials, soil classes and
    // log text size); none: values of its own, from the start-up ones.
    explicit frmCustomize(QWidget* parent = nullptr, TemplateState* values = nullptr);
    ~frmCustomize() override;

    // Every empty text box (and the grid's current cell) gets " ".
    void checkforempties();
    // Writes the controls into the template read by fillfields and saves it in place;
    // false, with the message in *error, when it could not (the file is unchanged).
    bool savetemplate(QString* error = nullptr);
    // The grids the three below read: the log of the document window that opened
    // the editor (none by default).
    void setLogGrids(const LogGrids& grids) { logGrids_ = grids; }
    // Tick the legend boxes from that log (TypeDetection).
    void autosoiltypes2();
    void autosoiltypes();
    void autosamplers();
    // Reads templateFile into the controls; false, with the message in *error,
    // when it does not load or lacks an element the editor needs.
    bool fillfields(const QString& templateFile, QString* error = nullptr);

    // Handlers.
    void TabStrip1_Click();
    void cmdOK_Click();
    // Leaves without saving.
    void cmdCancel_Click();
    // Esc and the close box: with unsaved edits asks whether to save them (Yes
    // saves as OK does, No leaves them, Cancel stays); without, closes.
    void reject() override;
    // True when a control holds another value than the template read (or saved) gave it.
    bool edited() const;
    void cmdFilePick_Click();
    void updateWidthRemaining();

    const QString& templatePath() const { return templatePath_; }
    QV_Grid* QVGrid_Columns() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The size the window opens at: what its pages and tabs need, never less than
    // its design size, never more than the screen.
    QSize startingSize();
    void buildPages();
    QWidget* buildGeneralPage();
    // The controls' values, and back.
    TemplateFields collectFields() const;
    void showFields(const TemplateFields& fields);
    void drawPreviews();
    void renameSampler(int i);
    void renameSoilType(int i, bool symbolBox);
    // What the user can change: every box's text, every check box, every grid cell.
    QStringList editorState() const;
    // Shows the box (or grid cell) of a refused value, with the focus in it.
    void goToBox(const BoxProblem& problem);

    LogGrids logGrids_;
    TemplateState ownValues_;
    TemplateState& values_;
    bool sized_ = false;
    QTabBar* TabStrip1_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::array<QWidget*, 9> frameTabs_{};
    std::array<QLineEdit*, kValueBoxes> txtValue_{};
    std::array<QLabel*, kValueBoxes> lblName_{};
    QLineEdit *txtBottomAdjust_ = nullptr, *txtFigureText_ = nullptr, *txtHatchDensity_ = nullptr,
              *txtLogSpacing_ = nullptr, *txtKeyTitle_ = nullptr, *txtKeyFigure_ = nullptr;
    QCheckBox *checkShrinkConsistency_ = nullptr, *checkShrinkUSCS_ = nullptr, *checkShrinkBlowCount_ = nullptr,
              *checkPrintGroundwater_ = nullptr, *checkBoundary_ = nullptr, *checkDoubleBottom_ = nullptr;
    std::array<QLineEdit*, 10> txtLabAbbr_{}, txtLabDescription_{};
    std::array<QLineEdit*, 4> txtGeneralNote_{};
    std::array<QLineEdit*, 3> txtMaterial_{}, txtDescription_{};
    std::array<QLabel*, 3> pictureSymbol_{};
    std::array<QLineEdit*, 2> txtOtherSampler_{};
    std::array<QCheckBox*, kSymbolBoxes> checkSymbol_{};
    std::array<QCheckBox*, kSamplerBoxes> checkSampler_{};
    std::array<QCheckBox*, kSoilTypeBoxes> checkSoilType_{};
    QV_Grid* grid_ = nullptr;
    QLabel* lblWidthRemain_ = nullptr;
    QPlainTextEdit* txtLengthUnits_ = nullptr;

    QString templatePath_;
    XmlNode templateXml_;
    QStringList savedState_;  // editorState() as the template was read
};

} // namespace stratik
