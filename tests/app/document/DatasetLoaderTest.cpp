/*
 * Loads logs from .stk files into the document window and compares the widgets, the grids and the
 * selected template with what the file holds. The tests call loadDataset or loadDatasetForDelete,
 * then read doc_, the window, and main_, which holds the template list, the selection and the
 * listed files. Where a load is expected to show a message, a ScriptedResponder with its answer
 * must exist before the call. Tests that change or create a file work on one at file(), while
 * those that only read may open the fixture directly.
 */
#include "DocumentFixture.h"

#include "document/DatasetLoader.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace stratik;

TEST_F(DocumentTest, LoaderFillsTheWindowFromADataset)
{
    // Starts on another template, so that the 5 checked below can only come from the load.
    main_.selectedTemplate = 1;
    ASSERT_TRUE(loadDataset(fixture("three_logs.stk"), 0));
    frmDocument& d = *doc_;
    EXPECT_EQ(d.inputvalue(4)->currentText(), "B-1 header");   // "4.5" rounds to 4 and overwrites the label
    EXPECT_EQ(d.inputvalue(7)->currentText(), "CME 75");        // " 7 "
    EXPECT_EQ(d.inputvalue(2)->currentText(), "second");
    EXPECT_EQ(d.inputvalue(18)->currentText(), "140 lb, 30 in drop and 30\"drop");
    EXPECT_EQ(d.cmbFontDefault()->currentText(), "Default");
    EXPECT_EQ(main_.selectedTemplate, 5);
    // The two unit systems are loaded separately, and units() must already follow the input one.
    EXPECT_EQ(d.comboInput()->currentText(), "m/cm");
    EXPECT_EQ(d.comboOutput()->currentText(), "ft/in");
    EXPECT_EQ(d.units().inputDepthUnitShort, "m");
    EXPECT_EQ(d.textFigure()->text(), "A-1");
    EXPECT_EQ(d.txtFigureDate()->text(), "May 2007");
    EXPECT_EQ(d.txtYCoord()->text(), "20");
    EXPECT_EQ(frmDocument::checkValue(d.checkSampling()), 1);
    // isHidden reports an explicit hide, so the check does not depend on whether the window itself
    // is on screen.
    EXPECT_TRUE(d.inputvalue(13)->isHidden());
    EXPECT_EQ(frmDocument::checkValue(d.checkDepth()), 0);
    // The grids keep their minimum size when the data needs less: 50 rows for the first two and 2
    // for the third, the same as in a cleared log.
    EXPECT_EQ(d.QV_Grid1()->Rows(), 50);
    EXPECT_EQ(d.QV_Grid1()->TextMatrix(1, 6), "Silty sand");
    EXPECT_EQ(d.QV_Grid2()->Rows(), 50);
    EXPECT_EQ(d.QV_Grid3()->Rows(), 2);
    EXPECT_EQ(d.txtCasing(0)->text(), "102.5");
    EXPECT_EQ(d.txtStickup(1)->text(), "2");
    EXPECT_EQ(d.txtOffsetDepth()->text(), "4");
    EXPECT_EQ(frmDocument::checkValue(d.chkDoubleCasing()), 1);
    EXPECT_EQ(frmDocument::checkValue(d.checkPipe(1)), 1);
    EXPECT_EQ(frmDocument::checkValue(d.checkEndCap(0)), 0);
    EXPECT_EQ(frmDocument::checkValue(d.checkWellBox()), 0);  // the second pipe's value wins
    EXPECT_EQ(d.txtDepth(1)->text(), "35");
    EXPECT_EQ(d.qv_gridPipe(0)->TextMatrix(1, 2), "20");
    EXPECT_EQ(main_.listedFiles.back(), fixture("three_logs.stk"));
}

TEST_F(DocumentTest, LoaderIndexesCountDatasetsOnly)
{
    // A negative index loads the first dataset, just as 0 does.
    ASSERT_TRUE(loadDataset(fixture("three_logs.stk"), -3));
    EXPECT_EQ(doc_->inputvalue(4)->currentText(), "B-1 header");

    // Dataset 1 names a template that is not installed, so its load shows a message that needs an
    // answer.
    ui::ScriptedResponder responder;
    responder.answerMessage(ui::Answer::Ok);
    ASSERT_TRUE(loadDataset(fixture("three_logs.stk"), 1));
    EXPECT_EQ(doc_->inputvalue(4)->currentText(), "B-2");
    EXPECT_EQ(doc_->cmbFontDefault()->currentText(), " 12");

    ASSERT_TRUE(loadDataset(fixture("three_logs.stk"), 2));
    EXPECT_EQ(doc_->inputvalue(4)->currentText(), "B-3");
    EXPECT_EQ(main_.selectedTemplate, 4);                   // "Standard" is node 4
    EXPECT_EQ(frmDocument::checkValue(doc_->checkWellBox()), 1);   // an empty second value is refused
    EXPECT_EQ(frmDocument::checkValue(doc_->checkPipe(0)), 0);
    EXPECT_EQ(frmDocument::checkValue(doc_->checkPipe(1)), 0);
}

// The file has datasets 0 to 2, so 3 is the first index past the end. That is not a failure: the
// call returns true, the window goes back to its defaults and the file is still listed.
TEST_F(DocumentTest, LoaderPastTheLastDatasetLeavesTheClearedLog)
{
    // Values that differ from the defaults, so that the clearing can be seen.
    setText(doc_->inputvalue(1), "old");
    frmDocument::setComboText(doc_->comboInput(), "m/cm");
    ASSERT_TRUE(loadDataset(fixture("three_logs.stk"), 3));
    EXPECT_EQ(doc_->inputvalue(1)->currentText(), "");
    EXPECT_EQ(doc_->inputvalue(4)->currentText(), "");
    EXPECT_EQ(doc_->comboInput()->currentText(), "ft/in");
    EXPECT_EQ(doc_->cmbFontDefault()->currentText(), "Default");
    EXPECT_EQ(doc_->QV_Grid1()->Rows(), 50);
    EXPECT_EQ(doc_->QV_Grid3()->Rows(), 2);
    EXPECT_EQ(main_.listedFiles.back(), fixture("three_logs.stk"));
}

// A template that is not installed gives way to the first template listed, the same
// whatever the window showed before; the log's file keeps naming its own.
TEST_F(DocumentTest, UnknownTemplateSelectsTheFirstListedAndWarnsOnce)
{
    ui::ScriptedResponder responder;
    responder.answerMessage(ui::Answer::Ok);
    // Both rounds load the same dataset from a different selection. Only one answer is queued, as
    // the second load must not warn again.
    for (const int before : {6, 5}) {
        main_.selectedTemplate = before;
        loadDataset(fixture("three_logs.stk"), 1);
        EXPECT_EQ(main_.selectedTemplate, 4) << before;
        EXPECT_EQ(doc_->templateName(), "Standard") << before;
        EXPECT_EQ(doc_->templateToWrite(), "Unknown Template") << before;
    }
    ASSERT_EQ(responder.prompts().size(), 1u);
    EXPECT_TRUE(responder.prompts()[0].text.contains("\"Unknown Template\"")) << responder.prompts()[0].text.toStdString();
    EXPECT_TRUE(responder.prompts()[0].text.contains("\"Standard\", the first template listed"));

    // Dataset 0 selected node 5 in the first test. With a second "Well" appended as node 7, the
    // search must go on to the last match.
    main_.templates << "Well";
    loadDataset(fixture("three_logs.stk"), 0);
    EXPECT_EQ(main_.selectedTemplate, 7);  // the last node of that name
}

// Row 0 of a grid is its heading, so entry i lands in row i + 1 and a full grid has one row more
// than the data: 60 layers need 61 rows, 3 images 4 and 30 sections 31. Each count exceeds what
// the grid starts with or needs growth to hold it.
TEST_F(DocumentTest, LoaderGrowsGridsForEveryRow)
{
    QByteArray layers, images, sections;
    // One arg call replaces both places marked %1, so the top and the description carry the same
    // number.
    for (int i = 0; i < 60; ++i)
        layers += QString("<Data Top=\"%1\" Description=\"layer %1\"/>").arg(i).toUtf8();
    for (int i = 0; i < 3; ++i)
        images += "<Data Top=\"1\" Filename=\"a.jpg\"/>";
    for (int i = 0; i < 30; ++i)
        sections += QString("<SlottedSections Top=\"%1\" Bottom=\"%2\"/>").arg(i).arg(i + 1).toUtf8();
    write("big.stk", "<Document><Dataset><Soil_Layers>" + layers + "</Soil_Layers><Images>" + images +
                         "</Images><Well_Completion><Pipe1 Enabled=\"1\">" + sections +
                         "</Pipe1></Well_Completion></Dataset></Document>");
    ASSERT_TRUE(loadDataset(file("big.stk")));
    EXPECT_EQ(doc_->QV_Grid1()->Rows(), 61);
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(60, 6), "layer 59");
    EXPECT_EQ(doc_->QV_Grid3()->Rows(), 4);
    EXPECT_EQ(doc_->qv_gridPipe(0)->Rows(), 31);
    EXPECT_EQ(doc_->qv_gridPipe(0)->TextMatrix(30, 1), "29");
}

TEST_F(DocumentTest, UnreadableFileIsReportedAndTheWindowUnbound)
{
    QFile::copy(fixture("not_xml.stk"), file("broken.stk"));
    const QByteArray before = read("broken.stk");
    // Binds the window to the file first, so that the return to "Document 1" shows the binding was
    // dropped.
    doc_->setCaption(file("broken.stk"));
    ui::ScriptedResponder responder;
    responder.answerMessage(ui::Answer::Ok);
    EXPECT_FALSE(loadDataset(file("broken.stk")));
    ASSERT_EQ(responder.prompts().size(), 1u);
    EXPECT_TRUE(responder.prompts()[0].text.contains(file("broken.stk")));
    EXPECT_EQ(doc_->Caption(), "Document 1");
    EXPECT_EQ(read("broken.stk"), before);
}

TEST_F(DocumentTest, DeleteRemovesTheNthDataset)
{
    // Works on a copy, because the deletion rewrites the file.
    QFile::copy(fixture("three_logs.stk"), file("logs.stk"));
    ASSERT_TRUE(loadDatasetForDelete(file("logs.stk"), 1));
    const QByteArray after = read("logs.stk");
    EXPECT_TRUE(after.contains("Label=\"B-1\""));
    EXPECT_FALSE(after.contains("Label=\"B-2\""));
    EXPECT_TRUE(after.contains("Label=\"B-3\""));
    EXPECT_TRUE(after.contains("<Notes"));
    // After the deletion the window shows the first dataset of the file, and its template has been
    // applied once.
    EXPECT_EQ(doc_->inputvalue(4)->currentText(), "B-1 header");
    EXPECT_EQ(main_.templateApplied, 1);

    ui::ScriptedResponder responder;
    responder.answerMessage(ui::Answer::Ok);
    // Two datasets remain, at 0 and 1, so index 2 is now past the end. Unlike loadDataset, the
    // delete reports this, returns false and leaves the file as it was.
    EXPECT_FALSE(loadDatasetForDelete(file("logs.stk"), 2));
    EXPECT_EQ(read("logs.stk"), after);
}

// No header input cuts its text: one of 40,000 characters loads whole.
TEST_F(DocumentTest, AHeaderTextLongerThanALineEditsDefaultLimitLoadsWhole)
{
    // A QLineEdit cuts its text at 32,767 characters unless its limit is raised, so 40,000 would
    // show a cut.
    const QByteArray longText(40000, 'x');
    write("long.stk", "<Document Title=\"Stratik\" Version=\"2.9.0\"><Dataset Label=\"B-1\"><Header>"
                      "<Data Index=\"1\" Value=\"" + longText + "\"></Data><Data Index=\"10\" Value=\"" +
                          longText + "\"></Data></Header></Dataset></Document>\n");
    ASSERT_TRUE(loadDataset(file("long.stk"), 0));
    EXPECT_EQ(doc_->inputvalue(1)->currentText().size(), 40000);
    EXPECT_EQ(doc_->inputvalue(10)->currentText().size(), 40000);
}
