/*
 * Saves and reloads the log held by a document window and checks the resulting files byte for byte
 * or by searching their raw text. Two helpers fill the inputs and grids, one sparsely and one
 * densely, and the tests pass the result through savexml and loadDataset. The optional second
 * argument of savexml is a zero-based position in the file, while Tag afterwards holds the
 * one-based position the log ended up at, so saving again in place passes Tag minus one. A save
 * that is expected to fail needs its message answer queued beforehand.
 */
#include "DocumentFixture.h"

#include "document/DatasetLoader.h"
#include "document/DocumentWriter.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <unistd.h>

using namespace stratik;

namespace {

// A log with something in every part the format covers.
void fillSmallLog(frmDocument& d)
{
    // The ampersand and angle brackets have a meaning in XML, so these header texts exercise the
    // escaping of values.
    for (int i : {1, 4, 8, 17, 18})
        d.inputvalue(i)->setEditText(QString("Header %1 & <more>").arg(i));
    frmDocument::setComboText(d.cmbFontDefault(), "9");
    d.textFigure()->setText("A-2");
    d.txtXCoord()->setText("1200.5");
    frmDocument::setCheckValue(d.checkDepth(), 1);
    d.QV_Grid1()->TextMatrix(1, 1, "0");
    d.QV_Grid1()->TextMatrix(1, 4, "SM");
    // Double quotes inside the text would end a quoted attribute value if they were written as
    // they stand.
    d.QV_Grid1()->TextMatrix(1, 6, "Silty \"sand\"");
    // Row 2 stays empty, which leaves a gap between two filled rows.
    d.QV_Grid1()->TextMatrix(3, 1, "5");
    d.QV_Grid2()->TextMatrix(2, 1, "2.5");
    d.QV_Grid2()->TextMatrix(2, 14, "remark");
    d.QV_Grid3()->TextMatrix(1, 5, "c:\\logs\\photo.jpg");
    frmDocument::setCheckValue(d.checkPipe(0), 1);
    d.txtCasing(0)->setText("102.5");
    d.txtDepth(0)->setText("40");
    // The three pipe rows differ in kind: row 1 starts with a number followed by a unit, row 2
    // holds the same number twice, and row 3 starts below zero.
    d.qv_gridPipe(0)->TextMatrix(1, 1, "10.50 ft");
    d.qv_gridPipe(0)->TextMatrix(1, 2, "20");
    d.qv_gridPipe(0)->TextMatrix(2, 1, "5");
    d.qv_gridPipe(0)->TextMatrix(2, 2, "5");
    d.qv_gridPipe(0)->TextMatrix(3, 1, "-1");
    d.qv_gridPipe(0)->TextMatrix(3, 2, "4");
    d.QV_GridBackfill()->TextMatrix(1, 1, "0");
    d.QV_GridBackfill()->TextMatrix(1, 2, "8");
    d.QV_GridBackfill()->TextMatrix(1, 3, "Grout");
    d.QV_GridBackfill()->TextMatrix(2, 1, "8");
    d.QV_GridBackfill()->TextMatrix(2, 2, "9");
    // Text where the full log has numbers such as -2.5, so the saved form of a non-numeric entry
    // is covered too.
    d.QV_GridLabels()->TextMatrix(1, 1, "abc");
    d.QV_GridLabels()->TextMatrix(1, 2, "Pipe 1");
}

// A log with every header input, 60 layers, samples, images, two pipes with
// slotted sections, backfill and labels.
void fillFullLog(frmDocument& d)
{
    for (int i = 1; i <= 18; ++i)
        d.inputvalue(i)->setEditText(QString("value %1").arg(i));
    frmDocument::setComboText(d.comboOutput(), "m/cm");
    d.txtFigureDate()->setText("2007-03-05");
    d.txtYCoord()->setText("7");
    frmDocument::setCheckValue(d.checkSampling(), 2);
    // Rows counts the heading row 0 as well, so 61 rows are needed for layers 1 to 60.
    d.QV_Grid1()->Rows(61);
    for (int r = 1; r <= 60; ++r)
        for (int c = 1; c <= 7; ++c)
            d.QV_Grid1()->TextMatrix(r, c, QString("L%1.%2").arg(r).arg(c));
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 17; ++c)
            d.QV_Grid2()->TextMatrix(r, c, QString("S%1.%2").arg(r).arg(c));
    d.QV_Grid3()->Rows(4);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 5; ++c)
            d.QV_Grid3()->TextMatrix(r, c, QString("I%1.%2").arg(r).arg(c));
    for (int p = 0; p <= 1; ++p) {
        frmDocument::setCheckValue(d.checkPipe(p), 1);
        // The loop index doubles as the check value, so pipe 0 is saved without the check and pipe
        // 1 with it.
        frmDocument::setCheckValue(d.checkEndCap(p), p);
        d.txtCasing(p)->setText(QString::number(100 + p));
        d.txtStickup(p)->setText(QString::number(2 + p));
        d.txtDepth(p)->setText(QString::number(40 + p));
        for (int r = 1; r <= 3; ++r) {
            d.qv_gridPipe(p)->TextMatrix(r, 1, QString::number(r * 10));
            // Row 2, for example, gets 20 and 25.5, so whole and fractional numbers both go
            // through the file.
            d.qv_gridPipe(p)->TextMatrix(r, 2, QString::number(r * 10 + 5.5));
        }
    }
    frmDocument::setCheckValue(d.chkDoubleCasing(), 1);
    d.txtStickupProtector()->setText("3");
    d.txtOffsetDepth()->setText("-2");
    d.QV_GridBackfill()->TextMatrix(1, 1, "0");
    d.QV_GridBackfill()->TextMatrix(1, 2, "12");
    d.QV_GridBackfill()->TextMatrix(1, 3, "Bentonite (chips)");
    d.QV_GridLabels()->TextMatrix(1, 1, "-2.5");
    d.QV_GridLabels()->TextMatrix(1, 2, "Pipe 1");
    d.QV_GridLabels()->TextMatrix(1, 3, "TOC 102.5 ft");
    d.QV_GridLabels()->TextMatrix(2, 1, "12");
    d.QV_GridLabels()->TextMatrix(2, 3, "screen");
    d.QV_GridLabels()->TextMatrix(2, 4, "10");
}

// Counts start tags only: the closing tag has a slash after the bracket, and the trailing space
// keeps out longer tag names that begin the same way.
int datasetCount(const QByteArray& xml) { return int(xml.count("<Dataset ")); }

} // namespace

TEST_F(DocumentTest, WriterProducesTheDocumentFormat)
{
    main_.templateName = "Standard";
    fillSmallLog(*doc_);
    ASSERT_TRUE(savexml(file("new.stk")));
    const QByteArray written = read("new.stk");
    // With this variable set, the expected file is replaced by the current output and the
    // comparison below passes whatever was written, so read the changed fixture before keeping it.
    // The QFile closes at the end of the block, which flushes the bytes before the same path is
    // read back.
    if (qEnvironmentVariableIsSet("STRATIK_UPDATE_FIXTURES")) {
        QFile out(fixture("small_log.stk"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(written);
    }
    EXPECT_EQ(written, readFile(fixture("small_log.stk"))) << written.toStdString();
    EXPECT_EQ(doc_->Tag(), "1");
    // Empty boxes the format never leaves empty hold a single space afterwards.
    EXPECT_EQ(doc_->txtFigureDate()->text(), " ");
    EXPECT_EQ(doc_->txtStickup(1)->text(), " ");
    EXPECT_EQ(doc_->txtDepth(1)->text(), " ");
}

TEST_F(DocumentTest, WriterReplacesAppendsAndKeepsForeignElements)
{
    QFile::copy(fixture("three_logs.stk"), file("logs.stk"));
    // QFile::copy passes on the permissions of its source, so a fixture from a read-only source
    // tree would give a read-only copy.
    QFile(file("logs.stk")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray original = read("logs.stk");

    doc_->inputvalue(4)->setEditText("replaced");
    // Position 1 is the second of the three logs, so B-2 disappears, its neighbours keep their
    // places and Tag becomes "2".
    ASSERT_TRUE(savexml(file("logs.stk"), 1));
    QByteArray now = read("logs.stk");
    EXPECT_EQ(datasetCount(now), 3);
    EXPECT_TRUE(now.contains("Label=\"B-1\""));
    EXPECT_FALSE(now.contains("Label=\"B-2\""));
    EXPECT_TRUE(now.contains("Label=\"B-3\""));
    EXPECT_LT(now.indexOf("B-1"), now.indexOf("replaced"));
    EXPECT_LT(now.indexOf("replaced"), now.indexOf("B-3"));
    EXPECT_TRUE(now.contains("<Notes Text=\"not a log\">"));
    EXPECT_TRUE(now.contains("Client=\"kept\""));
    EXPECT_TRUE(now.startsWith("<?xml"));
    EXPECT_EQ(doc_->Tag(), "2");

    ASSERT_TRUE(savexml(file("logs.stk"), 1));  // the same log again: still three
    EXPECT_EQ(datasetCount(read("logs.stk")), 3);

    doc_->inputvalue(4)->setEditText("appended");
    // Only positions 0 to 2 are taken, so 5 lies past the end and the log is appended as the
    // fourth.
    ASSERT_TRUE(savexml(file("logs.stk"), 5));
    EXPECT_EQ(datasetCount(read("logs.stk")), 4);
    EXPECT_EQ(doc_->Tag(), "4");  // its real position, so the next save replaces it
    ASSERT_TRUE(savexml(file("logs.stk"), doc_->Tag().toInt() - 1));
    EXPECT_EQ(datasetCount(read("logs.stk")), 4);

    ASSERT_TRUE(savexml(file("logs.stk")));  // an untitled log never replaces another
    EXPECT_EQ(datasetCount(read("logs.stk")), 5);
    EXPECT_EQ(doc_->Tag(), "5");
    EXPECT_NE(original, read("logs.stk"));
}

TEST_F(DocumentTest, WriterStartsANewFileWithTitleAndVersion)
{
    ASSERT_TRUE(savexml(file("fresh.stk"), 3));
    const QByteArray xml = read("fresh.stk");
    // A new file starts directly with the root element, whereas the copied file above keeps its
    // XML declaration.
    EXPECT_TRUE(xml.startsWith("<Document Title=\"Stratik\" Version=\"2.9.70\">")) << xml.toStdString();
    EXPECT_EQ(datasetCount(xml), 1);
    // With an empty header, only input 4 is written, holding a single space.
    EXPECT_TRUE(xml.contains("<Header><Data Index=\"4\" Value=\" \"></Data>\n</Header>"));
    EXPECT_EQ(doc_->Tag(), "1");
}

TEST_F(DocumentTest, SavedLogReadsBackToTheSameBytes)
{
    main_.templateName = "Well";
    fillFullLog(*doc_);
    ASSERT_TRUE(savexml(file("first.stk")));
    // Without clearing the window, the second save could repeat what was still in it and hide a
    // value that loading had missed.
    doc_->cleardata();
    ASSERT_TRUE(loadDataset(file("first.stk")));
    EXPECT_EQ(doc_->QV_Grid1()->Rows(), 61);
    ASSERT_TRUE(savexml(file("second.stk")));
    EXPECT_EQ(read("second.stk"), read("first.stk"));
    EXPECT_EQ(datasetCount(read("first.stk")), 1);
    // Two equally shortened files would also match, so the last cell of the last layer is looked
    // up by its unique text.
    EXPECT_TRUE(read("first.stk").contains("L60.7"));
}

TEST_F(DocumentTest, FailedSaveLeavesTheOldFileAndSaysSo)
{
    ui::ScriptedResponder responder;

    QFile::copy(fixture("not_xml.stk"), file("not_xml.stk"));
    const QByteArray notXml = read("not_xml.stk");
    responder.answerMessage(ui::Answer::Ok);
    EXPECT_FALSE(savexml(file("not_xml.stk")));
    EXPECT_EQ(read("not_xml.stk"), notXml);

    // Well-formed XML is refused as well when its root is not the document element.
    write("other.xml", "<Template Version=\"2.9\"><Screen/></Template>\n");
    const QByteArray other = read("other.xml");
    responder.answerMessage(ui::Answer::Ok);
    EXPECT_FALSE(savexml(file("other.xml")));
    EXPECT_EQ(read("other.xml"), other);

    responder.answerMessage(ui::Answer::Ok);
    EXPECT_FALSE(savexml(file("missing/folder/log.stk")));

    ASSERT_EQ(responder.prompts().size(), 3u);
    EXPECT_TRUE(responder.prompts()[0].text.contains(file("not_xml.stk")));
    EXPECT_TRUE(responder.prompts()[1].text.contains(file("other.xml")));
    EXPECT_TRUE(responder.prompts()[2].text.contains(file("missing/folder/log.stk")));
    for (const ui::Prompt& p : responder.prompts())
        EXPECT_EQ(p.title, "Save");

    if (geteuid() != 0) {  // root writes into read-only folders
        ASSERT_TRUE(QDir(home_.path()).mkdir("ro"));
        ASSERT_TRUE(savexml(file("ro/log.stk")));
        const QByteArray saved = read("ro/log.stk");
        // Keeping the execute permission lets the file inside still be opened by path, while the
        // missing write permission stops new entries in the folder.
        QFile::setPermissions(file("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        responder.answerMessage(ui::Answer::Ok);
        doc_->inputvalue(4)->setEditText("changed");
        EXPECT_FALSE(savexml(file("ro/log.stk"), 0));
        EXPECT_EQ(read("ro/log.stk"), saved);
        // Write permission has to come back, or the file in the folder could not be deleted when
        // the test's files are removed.
        QFile::setPermissions(file("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}
