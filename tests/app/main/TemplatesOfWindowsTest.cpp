// Each window's template: the tree shows, and every command uses, the template of the
// active window; a log keeps the template its file names unless the user chooses
// another; damaged, deleted and missing templates are said by name.
#include "MainWindowFixture.h"

#include "core/TemplateState.h"
#include "print/TemplateChecks.h"
#include "templates/TemplateCatalog.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest/QTest>

using namespace stratik;
using ui::Answer;

namespace {

class TemplatesOfWindowsTest : public MainWindowTest {
protected:
    // The template name the dataset at position of file holds.
    static QString templateOf(const QString& file, int position)
    {
        XmlNode root = XmlNode::create();
        if (!root.loadFile(file))
            return "<unreadable>";
        return root.nthChildWithTag("Dataset", position).childWithTag("Template").attr("Name");
    }
    void activate(frmDocument* doc)
    {
        for (QMdiSubWindow* window : main_->mdiArea()->subWindowList())
            if (window->widget() == doc)
                main_->mdiArea()->setActiveSubWindow(window);
        QApplication::processEvents();
        ASSERT_EQ(activeDocument, doc);
    }
    void clickTemplate(const QString& name)
    {
        IndexedTree* tree = main_->tvTemplates();
        tree->selectNode(int(tree->nodeTexts().lastIndexOf(name)) + 1);
        main_->tvTemplates_UserClick();
    }
};

} // namespace

// Window A shows B-1 (Standard Boring Log), window B shows MW-1 (Standard Well Log):
// back in A, the tree, a save and the print all take A's template.
TEST_F(TemplatesOfWindowsTest, SwitchingWindowsSwitchesTheTemplateShownSavedAndPrinted)
{
    open(sample_);
    frmDocument* a = doc();
    ASSERT_EQ(main_->currentTemplateName(), "Standard Boring Log");
    main_->mnuFileNew_Click();
    frmDocument* b = doc();
    ASSERT_NE(a, b);
    open(sample_);
    clickLog(2);
    ASSERT_EQ(input(4), "MW-1");
    ASSERT_EQ(main_->currentTemplateName(), "Standard Well Log");

    for (int round = 0; round < 2; ++round) {
        activate(a);
        IndexedTree* tree = main_->tvTemplates();
        EXPECT_EQ(tree->nodeText(tree->selectedIndex()), "Standard Boring Log") << round;
        EXPECT_EQ(a->inputlabel(4)->text(), "Log of Boring") << round;
        EXPECT_FALSE(a->changeddata()) << round;
        activate(b);
        EXPECT_EQ(tree->nodeText(tree->selectedIndex()), "Standard Well Log") << round;
        EXPECT_EQ(b->inputlabel(4)->text(), "Log of Well") << round;
    }
    activate(a);
    type(1, "Riverside Commons");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(templateOf(sample_, 0), "Standard Boring Log");
    EXPECT_EQ(templateOf(sample_, 1), "Standard Well Log");
}

// A log whose template is not installed opens with the first template listed, the
// same whichever template the window showed; nothing is marked changed, and a save
// keeps the template the file names until the user chooses one.
TEST_F(TemplatesOfWindowsTest, AMissingTemplateGivesWayToTheFirstListedAndTheFileKeepsItsName)
{
    home_.write("data/sample.stk", home_.read("data/sample.stk").replace("Standard Well Log", "Acme Well"));
    open(sample_);
    responder_.answerMessage(Answer::Ok);  // once per run: "... is not installed ..."
    for (const char* before : {"Standard Well Log", "Standard Boring Log"}) {
        // Whatever the window showed before.
        IndexedTree* tree = main_->tvTemplates();
        tree->selectNode(int(tree->nodeTexts().lastIndexOf(before)) + 1);
        main_->tvtemplates_Click();
        clickLog(2);
        EXPECT_EQ(input(4), "MW-1");
        EXPECT_EQ(main_->currentTemplateName(), "Standard Boring Log") << before;
        EXPECT_FALSE(doc()->changeddata()) << before;
    }
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts()[0].contains("\"Acme Well\" of this log is not installed"));
    EXPECT_TRUE(responder_.messageTexts()[0].contains("\"Standard Boring Log\", the first template listed"));

    // A plain Save writes the file's own name, a save after an edit too.
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(templateOf(sample_, 1), "Acme Well");
    type(1, "Riverside Commons");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(templateOf(sample_, 1), "Acme Well");

    // The user's choice of a template, the one shown included, is the log's from then on.
    clickTemplate("Standard Boring Log");
    EXPECT_TRUE(doc()->changeddata());
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(templateOf(sample_, 1), "Standard Boring Log");
}

// Customize on a shipped template makes a copy; the log goes on with the copy,
// marked changed, and is saved and printed with it.
TEST_F(TemplatesOfWindowsTest, CustomizeOnAShippedTemplateAppliesTheCopyAndMarksTheLog)
{
    const auto realEditor = frmMain::templateEditor;
    QString edited;
    frmMain::templateEditor = [&edited](const QString& file) { edited = file; };
    open(sample_);
    ASSERT_FALSE(doc()->changeddata());
    responder_.answerMessage(Answer::Yes);  // "You must make a copy before editing ..."
    responder_.answerInput("Acme Log");
    main_->mnuBasicTemplate_Click();
    frmMain::templateEditor = realEditor;
    EXPECT_EQ(edited, templatePath("Acme Log"));
    EXPECT_EQ(main_->currentTemplateName(), "Acme Log");
    EXPECT_TRUE(doc()->changeddata());
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(templateOf(sample_, 0), "Acme Log");
}

// Delete Current Template: the window takes the first template listed without being
// marked changed, and its file keeps naming the deleted one until the user chooses.
TEST_F(TemplatesOfWindowsTest, DeletingTheTemplateOfAnOpenLogChangesNothingUnasked)
{
    open(sample_);
    responder_.answerInput("Mine");
    main_->mnuTemplateCopy_Click();
    ASSERT_EQ(main_->currentTemplateName(), "Mine");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    ASSERT_EQ(templateOf(sample_, 0), "Mine");

    responder_.answerMessage(Answer::Yes);
    main_->mnuTemplateDelete_Click();
    EXPECT_EQ(main_->currentTemplateName(), "Standard Boring Log");
    EXPECT_FALSE(doc()->changeddata());
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(templateOf(sample_, 0), "Mine");
}

// Refused names say why; a saved template is always listed, a hidden file's too.
TEST_F(TemplatesOfWindowsTest, RefusedNamesSayWhyAndEveryCopyIsListedAfterARestart)
{
    const std::pair<const char*, const char*> refused[] = {
        {"", nullptr},  // ends the command
        {"a/b", "cannot hold \"/\""},
        {"..", "cannot be \".\" or hold \"..\""},
        {"  ", "cannot be empty"},
        {" Acme", "cannot begin or end with a blank"},
        {"tab\there", "control character"},
        {"Standard Well Log", "exists already"},
    };
    for (const auto& [name, why] : refused) {
        if (!why)
            continue;
        responder_.answerInput(QString::fromUtf8(name));
        responder_.answerMessage(Answer::Ok);
        responder_.answerInput("");
        EXPECT_FALSE(main_->templateCopy()) << name;
        ASSERT_FALSE(responder_.messageTexts().isEmpty());
        EXPECT_TRUE(responder_.messageTexts().last().contains(QString::fromUtf8(why)))
            << name << ": " << responder_.messageTexts().last().toStdString();
    }
    responder_.answerInput(".hidden");
    ASSERT_TRUE(main_->templateCopy());
    main_->filltemplates();  // as a restart lists them
    EXPECT_TRUE(main_->templateNodeTexts().contains(".hidden"));
}

// A template the validating parser refuses, or one whose numbers are not numbers, is
// refused where it is used, naming the file and the reason.
TEST_F(TemplatesOfWindowsTest, ADamagedTemplateIsRefusedAtUseNamingTheFileAndTheReason)
{
    open(sample_);
    const QByteArray shipped = home_.read("templates/Standard Boring Log.tpl").replace("Template=\"true\"",
                                                                                        "Template=\"false\"");
    const QString twice = home_.write("templates/Twice.tpl",
                                      QByteArray(shipped).replace("Caption=\"Sample Type\"",
                                                                  "Caption=\"Sample Type\" Caption=\"Type\""));
    const QString comma = home_.write("templates/Comma.tpl", QByteArray(shipped).replace("Width=\"2.4\"", "Width=\"2,7x\""));
    main_->filltemplates();
    main_->tvtemplates_Click();

    // Applying the first is refused, and the window keeps a template it can use.
    responder_.answerMessage(Answer::Ok);
    clickTemplate("Twice");
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts()[0].contains(twice) && responder_.messageTexts()[0].contains("Caption"))
        << responder_.messageTexts()[0].toStdString();
    EXPECT_EQ(main_->currentTemplateName(), "Standard Boring Log");

    // The second applies (its numbers are the print's concern) but does not print.
    clickTemplate("Comma");
    ASSERT_EQ(main_->currentTemplateName(), "Comma");
    responder_.answerMessage(Answer::Ok);
    main_->mnuFilePrintPreview_Click();
    ASSERT_EQ(responder_.messageTexts().size(), 2);
    EXPECT_TRUE(responder_.messageTexts()[1].contains(comma) && responder_.messageTexts()[1].contains("2,7x"))
        << responder_.messageTexts()[1].toStdString();
}

// A template rewritten in place between two applies, at once and with its size kept,
// is read again each time: what the apply takes follows the file, a damaged version
// is refused and the whole one applies again.
TEST_F(TemplatesOfWindowsTest, ATemplateRewrittenBetweenAppliesIsReadAgain)
{
    open(sample_);
    const QByteArray shipped = home_.read("templates/Standard Boring Log.tpl").replace("Template=\"true\"",
                                                                                        "Template=\"false\"");
    const QByteArray spt = "Description=\"Standard Penetration Test";
    ASSERT_TRUE(shipped.contains(spt));
    const QString mine = home_.write("templates/Mine.tpl", shipped);
    const QByteArray damagedBytes = QByteArray(shipped).replace("Symbol=\"SPT\"", "Symbol=\"SP<\"");
    main_->filltemplates();
    clickTemplate("Mine");
    ASSERT_EQ(main_->currentTemplateName(), "Mine");
    ASSERT_TRUE(currentTemplate().samplerDescriptions[1].startsWith("Standard Penetration Test"));

    struct Step {
        QByteArray bytes;
        const char* description;  // the first sampler's description after the apply; none when refused
    };
    const Step steps[] = {
        {QByteArray(shipped).replace(spt, "Description=\"Modified Penetration Test"), "Modified Penetration Test"},
        {QByteArray(shipped).replace(spt, "Description=\"Standard Penetration Tes!"), "Standard Penetration Tes!"},
        {damagedBytes, nullptr},
        {shipped, "Standard Penetration Test"},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(step.bytes.size(), shipped.size());
        home_.write("templates/Mine.tpl", step.bytes);
        const qsizetype told = responder_.messageTexts().size();
        if (!step.description)
            responder_.answerMessage(Answer::Ok);
        clickTemplate("Mine");
        if (step.description) {
            EXPECT_EQ(main_->currentTemplateName(), "Mine");
            EXPECT_TRUE(currentTemplate().samplerDescriptions[1].startsWith(step.description))
                << currentTemplate().samplerDescriptions[1].toStdString();
            EXPECT_EQ(responder_.messageTexts().size(), told);
        } else {
            ASSERT_EQ(responder_.messageTexts().size(), told + 1);
            EXPECT_TRUE(responder_.messageTexts().back().contains(mine)) << responder_.messageTexts().back().toStdString();
        }
    }
}

// The read kept between applies answers only for the same file: the same bytes under
// another name are read as that file (a refusal names it), and a file that cannot be
// read is said to be so even when its last bytes are kept.
TEST_F(TemplatesOfWindowsTest, AKeptTemplateReadAnswersOnlyForItsOwnFile)
{
    const QByteArray shipped = home_.read("templates/Standard Boring Log.tpl");
    const QByteArray damaged = QByteArray(shipped).replace("Symbol=\"SPT\"", "Symbol=\"SP<\"");
    const QString first = home_.write("templates/First.tpl", damaged);
    const QString second = home_.write("templates/Second.tpl", damaged);
    const QString whole = home_.write("templates/Whole.tpl", shipped);
    KeptTemplateRead kept;
    struct Step {
        QString path;
        QString problemNames;  // the file the problem names; "" when the read is whole
    };
    const Step steps[] = {{first, first}, {second, second}, {first, first}, {whole, ""}, {whole, ""}, {first, first}};
    for (const Step& step : steps) {
        const TemplateFile read = readTemplateFile(step.path, kept);
        if (step.problemNames.isEmpty()) {
            EXPECT_TRUE(read.problem.isEmpty() && read.loaded) << read.problem.toStdString();
        } else {
            EXPECT_TRUE(read.problem.contains('"' + step.problemNames + '"')) << read.problem.toStdString();
        }
    }
    ASSERT_TRUE(QFile::remove(whole));
    EXPECT_TRUE(readTemplateFile(whole, kept).problem.contains("cannot be read"));
    EXPECT_TRUE(readTemplateFile(whole, kept).problem.contains('"' + whole + '"'));
}
