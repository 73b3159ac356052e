// Whole logs printed with their data columns: a small document of every kind of row
// to PDF, the shipped sample logs with the shipped templates, and the closing note
// on sampler types the template does not know.
#include "PrintFixture.h"

#include "core/globals.h"
#include "print/MaterialLegend.h"
#include "print/PrintJob.h"
#include "print/SamplerLegend.h"
#include "render/LogReader.h"

#include <grid/QV_Grid.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

using namespace stratik;

namespace {

// The template tree lists both shipped templates, so that a log naming either finds it.
class ShippedTemplates : public TemplateLink {
public:
    QStringList templateNodeTexts() const override { return {"Standard Boring Log", "Standard Well Log"}; }
};

// Tests here print whole documents through the fixture and judge the PDF, the messages the
// responder collected and the state of the open document. gridState() and pdfText() give the
// before-and-after and text views they compare.
class ColumnsPrintTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        // Cleared here so that the check of errorReported after a print speaks of this test alone.
        errorReported = false;
    }
    void TearDown() override
    {
        // EverySampleLogPrintsWithEveryShippedTemplate points mainForm at a tree on its own stack,
        // which is gone by now. Pointing it back at link_ before the base class tears down keeps
        // that dead object from being reached.
        mainForm = &link_;
        PrintFixture::TearDown();
    }

    // The text of a PDF, by pdftotext.
    static QString pdfText(const QString& pdf)
    {
        // With -layout the words of one printed line stay on one line, and "-" sends the text to
        // standard output. If the tool can't be started the result is empty, so a check for a text
        // that should be there fails.
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    // Every cell of the window's grids with their current cells.
    QStringList gridState() const
    {
        // The cells go in row by row after each grid's current position, so a changed cell, a
        // moved cursor or an added row all make two states differ.
        QStringList state;
        for (QV_Grid* grid : {doc_->QV_Grid1(), doc_->QV_Grid2(), doc_->QV_Grid3()}) {
            state << QStringLiteral("current %1 %2").arg(grid->Row()).arg(grid->Col());
            for (int r = 0; r < grid->Rows(); ++r)
                for (int c = 0; c < grid->Cols(); ++c)
                    state << grid->TextMatrix(r, c);
        }
        return state;
    }
};

// About 150 feet printed in metres: 12 layers, 10 samples, 3 pictures and a
// two-pipe well starting 5 feet above the ground.
QString columnsLog(const QString& folder)
{
    // The three files must be written before the document is loaded; the Images rows below name
    // them as picture0 to picture2 in the same folder.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    for (int i = 0; i < 3; ++i)
        picture.save(folder + QStringLiteral("/picture%1.png").arg(i));
    // Each row holds top in feet, boundary type, soil type and description. The Tick, Minor and
    // Bottom rows have no soil type, and "SW*" and "(approx.)" bring in soil entries that are not
    // plain symbols.
    const QString layers[][4] = {
        {"0", "Known (---)", "AC", "ASPHALT CONCRETE"},
        {"1", "Known (---)", "SM", "FILL: Silty SAND, brown, moist"},
        {"5", "Inferred (- -)", "ML", "Sandy SILT, olive, stiff"},
        {"9", "Tick", "", "becomes wet"},
        {"14", "Known (---)", "CL", "Lean CLAY, gray, medium stiff"},
        {"22", "Queried (-?-)", "SP", "Poorly graded SAND, gray, wet"},
        {"30", "Known (---)", "SW*", "Well graded SAND with gravel"},
        {"38", "Minor", "", "cobbles"},
        {"45", "Known (---)", "GP", "Poorly graded GRAVEL with sand, dense, carried over the page boundary"},
        {"80", "Known (---)", "CL", "Lean CLAY, stiff"},
        {"95", "Bracket", "SM", "silt seam"},
        {"120", "Known (---)", "(approx.)", "Weathered bedrock"},
        {"150", "Bottom", "", "Bottom of Boring at 150 feet"},
    };
    // Input is in feet and output in metres, so the depths typed here are converted on their way
    // to the page.
    QString x = "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"C-1\">"
                "<Units Input=\"ft/in\" Output=\"m/cm\"></Units><Figure Number=\"A-3\" Date=\"\"></Figure>"
                "<Header><Data Index=\"1\" Value=\"Columns\"></Data><Data Index=\"4\" Value=\"C-1\"></Data>"
                "<Data Index=\"8\" Value=\"14.5 ft ATD, 12 ft after 24 hours\"></Data>"
                "<Data Index=\"16\" Value=\"150 feet\"></Data><Data Index=\"17\" Value=\"212.5 feet\"></Data></Header>"
                "<HeaderChecks><Sampler Auto=\"0\"></Sampler><Depth Auto=\"0\"></Depth></HeaderChecks><Soil_Layers>";
    // Only the Bracket row gets a bottom, so the silt seam spans 95 to 97 feet; the other rows
    // leave it blank.
    for (const auto& l : layers)
        x += QStringLiteral("<Data Top=\"%1\" Type=\"%2\" Bottom=\"%3\" Soil_Type=\"%4\" Description=\"%5\"></Data>")
                 .arg(l[0], l[1], l[1] == QLatin1String("Bracket") ? "97" : "", l[2], l[3]);
    x += "</Soil_Layers><Samples>";
    const char* const types[] = {"SPT", "Modified California", "Shelby Tube", "Grab Sample", "Bulk Sample"};
    // Tops run from 3 to 129 feet in steps of 14, and the five types come round twice. %3 stands
    // in both Number and Remarks, so the first row reads S-1 with "PP 1.5 tsf" and blows 3-5-8,
    // the last S-10 with "PP 10.5 tsf" and blows 12-14-17.
    for (int i = 0; i < 10; ++i)
        x += QStringLiteral("<Data Top=\"%1\" Type=\"%2\" Number=\"S-%3\" Length=\"18\" Blows=\"%4-%5-%6\" "
                            "Remarks=\"PP %3.5 tsf\" Style=\"Normal\" Offset=\"0\" FontSize=\"Default\"></Data>")
                 .arg(3 + 14 * i)
                 .arg(QLatin1String(types[i % 5]))
                 .arg(i + 1)
                 .arg(3 + i)
                 .arg(5 + i)
                 .arg(8 + i);
    x += "</Samples><Images>";
    const char* const columns[] = {"Material Description", "Remarks", "Laboratory 1"};
    // One picture goes at 20, 60 and 100 feet, each in a different column.
    for (int i = 0; i < 3; ++i)
        x += QStringLiteral("<Data Top=\"%1\" Column=\"%2\" Justify=\"Center\" Height=\"6\" "
                            "Filename=\"%3/picture%4.png\"></Data>")
                 .arg(20 + 40 * i)
                 .arg(QLatin1String(columns[i]), folder)
                 .arg(i);
    x += "</Images><Well_Completion txtCasing0=\"214.5\" txtCasing1=\"214\" txtStickup=\"\" txtStickup2=\"\" "
         "txtStickupProtector=\"3\" OffsetDepth=\"5\" chkDoubleCasing=\"0\">"
         "<Pipe1 Enabled=\"1\" Depth=\"60\" WellBox=\"1\" EndCap=\"1\">"
         "<SlottedSections Top=\"40\" Bottom=\"60\"></SlottedSections></Pipe1>"
         "<Pipe2 Enabled=\"1\" Depth=\"120\" WellBox=\"1\" EndCap=\"1\">"
         "<SlottedSections Top=\"100\" Bottom=\"120\"></SlottedSections></Pipe2>"
         "<Backfill Top=\"0\" Bottom=\"2\" Backfill=\"Concrete\"></Backfill>"
         "<Backfill Top=\"2\" Bottom=\"35\" Backfill=\"Grout\"></Backfill>"
         "<Backfill Top=\"35\" Bottom=\"125\" Backfill=\"Sand\"></Backfill>"
         "<Labels Depth=\"-2\" PointsTo=\"Pipe 1\" Label=\"TOC 214.5 ft\" FontSizeOverride=\"Default\"></Labels>"
         "<Labels Depth=\"8\" PointsTo=\"Pipe 2\" Label=\"TOC 214 ft\" FontSizeOverride=\"Default\"></Labels>"
         "<Labels Depth=\"50\" PointsTo=\"Pipe 1\" Label=\"Screen\" FontSizeOverride=\"Default\"></Labels>"
         "<Labels Depth=\"12\" PointsTo=\"Right Edge\" Label=\"[water1]after drilling\" FontSizeOverride=\"7\"></Labels>"
         "</Well_Completion></Dataset></Document>";
    return x;
}

TEST_F(ColumnsPrintTest, ASmallLogOfEveryKindOfRowPrintsToPdf)
{
    // The replacement changes the template's page ranges to 20 and 30, counted in the printed
    // metres. The bottom at 45.72 m lies just past the second page's end at 45, which is what
    // calls for a third page.
    writeTemplate("Columns", {{"Range1=\"25\" Range2=\"34\"", "Range1=\"20\" Range2=\"30\""}}, "Standard Well Log");
    const QString stk = write("columns.stk", columnsLog(home_.path()).toUtf8());
    loadLog(stk);
    // Clears the changed mark after loading, so that changeddata() at the end tells of the print
    // alone.
    doc_->modified(false);
    const QStringList before = gridState();

    const QString pdf = file("columns.pdf");
    printToPdf({PrintPages::Log}, pdf);
    EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join("\n").toStdString();
    EXPECT_FALSE(errorReported);
    // 150 feet are 45.72 m; the well offset of 5 starts page 1 at -5 and its 20 m end
    // at 15, so the pages end at 15, 45 and 75.
    EXPECT_EQ(pdfPages(pdf), "3 612 x 792");
    const QString text = pdfText(pdf);
    // The layer carried over the page boundary has its description once, where it starts.
    EXPECT_EQ(text.count("carried over the page boundary"), 1) << text.toStdString();
    // The first water level of header field 8, "14.5 ft ATD", has to reach the page with its note
    // in parentheses.
    EXPECT_TRUE(text.contains("(ATD)"));
    // Depths inside typed text are converted too: 150 feet x 0.3048 is 45.72 meters. The TOC
    // labels follow the same rule, 214.5 ft giving 65.38 m and 214 ft giving 65.23 m.
    EXPECT_TRUE(text.contains("Bottom of Boring at 45.72 meters"));
    EXPECT_TRUE(text.contains("TOC 65.38 m"));
    EXPECT_TRUE(text.contains("TOC 65.23 m"));

    // Printing in other units must leave the typed values, the current cells and the changed mark
    // of the open document as they were.
    EXPECT_EQ(gridState(), before);
    EXPECT_FALSE(doc_->changeddata());

    // Page images of an earlier run are removed first, so that any found afterwards were written
    // by this run.
    for (const QString& old : QDir(outputFolder()).entryList({"columns-*.png"}))
        QFile::remove(outputFolder() + "/" + old);
    QProcess::execute("pdftoppm", {"-png", "-r", "60", pdf, outputFolder() + "/columns"});
    EXPECT_FALSE(QDir(outputFolder()).entryList({"columns-*.png"}).isEmpty());
}

TEST_F(ColumnsPrintTest, EverySampleLogPrintsWithEveryShippedTemplate)
{
    const QString stk = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk");
    ShippedTemplates tree;
    // The job now looks templates up in this tree instead of link_; TearDown puts link_ back.
    mainForm = &tree;
    // Each log prints every value it holds with the template it names; with the other,
    // the print names the columns that template leaves off, once.
    const struct {
        // leftOff is indexed by the log's place in the sample file. An entry without text means
        // that the print must show no message.
        const char* shipped;
        const char* leftOff[3];
    } cases[] = {{"Standard Boring Log", {"", "\"Well Construction\"", ""}},
                 {"Standard Well Log",
                  {"\"Water Content, %\" and \"Dry Unit Weight, pcf\"", "",
                   "\"Water Content, %\" and \"Dry Unit Weight, kN/m\u00B3\""}}};
    for (const auto& [shipped, leftOff] : cases) {
        writeTemplate(QLatin1String(shipped), {}, QLatin1String(shipped));
        // writeTemplate's name ends up in link_, but mainForm is the tree, so the name has to be
        // carried over for each template.
        tree.templateName = link_.templateName;
        for (int index = 0; index < 3; ++index) {
            loadLog(stk, index);
            const QString pdf = file(QStringLiteral("%1 %2.pdf").arg(QLatin1String(shipped)).arg(index));
            // The responder keeps the messages of earlier rounds, so the count taken here lets
            // mid() pick out those of this print.
            const qsizetype before = responder_.messageTexts().size();
            // The answer has to be queued before the print, because the message comes up while
            // printToPdf() is running.
            if (*leftOff[index])
                responder_.answerMessage(ui::Answer::Ok);
            printToPdf({PrintPages::KeyAndLog}, pdf);
            const QStringList shown = responder_.messageTexts().mid(before);
            if (*leftOff[index]) {
                // Stops the test here if there is no message, since the next check reads shown[0].
                ASSERT_EQ(shown.size(), 1) << shipped << " " << index;
                EXPECT_TRUE(shown[0].contains(QString::fromUtf8(leftOff[index]) + ", which the template \"" +
                                              QLatin1String(shipped) + "\" leaves off"))
                    << shown[0].toStdString();
            } else {
                EXPECT_TRUE(shown.isEmpty()) << shipped << " " << index << ": " << shown.join("\n").toStdString();
            }
            EXPECT_FALSE(errorReported) << shipped << " " << index;
            // The page count differs between logs and is left open; only the page size, 8.5 by 11
            // inches in points, is fixed.
            EXPECT_TRUE(pdfPages(pdf).endsWith("612 x 792")) << shipped << " " << index;
        }
    }
}

TEST_F(ColumnsPrintTest, UnknownSamplerTypesAreListedWhenTheJobEnds)
{
    writeTemplate("Plain", {}, "Standard Boring Log");
    // One sampler type is unknown and the other is the short form ModCal, so the note has to tell
    // them apart.
    const QString stk = write("xyz.stk", "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"X-1\">"
                              "<Units Input=\"ft/in\" Output=\"m/cm\"></Units><Header><Data Index=\"16\" Value=\"30\"></Data></Header>"
                              "<Soil_Layers><Data Top=\"0\" Soil_Type=\"SM\" Description=\"Silty sand\"></Data></Soil_Layers>"
                              "<Samples><Data Top=\"12\" Type=\"XYZ\" Number=\"1\" Length=\"18\"></Data>"
                              "<Data Top=\"14\" Type=\"ModCal\" Number=\"2\" Length=\"18\"></Data></Samples></Dataset></Document>");
    loadLog(stk);
    responder_.answerMessage(ui::Answer::Ok);
    printToPdf({PrintPages::Log}, file("xyz.pdf"));
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    const QString note = responder_.messageTexts()[0];
    EXPECT_TRUE(note.startsWith("There were undefined sampler types:")) << note.toStdString();
    // The note gives the depth in both units, input first: 12 ft is 3.66 m, shown as 3.7.
    EXPECT_TRUE(note.contains("12 ft/3.7 m - XYZ")) << note.toStdString();
    EXPECT_FALSE(note.contains("ModCal"));
    EXPECT_TRUE(note.contains("Please check and correct if necessary.")) << note.toStdString();
}

} // namespace
