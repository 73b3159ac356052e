// A sheet of every material fill and every sampler symbol, printed to a PDF at 600 dpi
// and drawn on a preview page at 120 dpi: both must show the same drawing. The PDF's
// first page is kept as fill_sheet.png beside the test program for a person to look at.
#include "RenderTest.h"
#include "render/HatchPattern.h"
#include "render/MaterialFill.h"
#include "render/SamplerSymbols.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <draw/PageImageSurface.h>
#include <draw/PrinterSurface.h>

namespace {

const char* const kMaterials[] = {
    "Bentonite", "Bentonite (powder)", "User1", "User2", "User3", "Granite", "Unused", "Other", "Asphalt", "Grout",
    "Concrete", "SP", "SW", "SP-SM", "SW-SM", "SW-SC", "SP-SC", "SM", "SC", "SC/SM", "SM-ML", "SM-MH", "SC-CL",
    "SC-CH", "ML", "MH", "ML-MH", "OL", "OH", "OL-OH", "CL", "CH", "CL/ML", "CL-ML", "CH-MH", "CL-CH", "CL-OL",
    "CH-OH", "GP", "GW", "GM", "GC", "GC/GM", "GP-GM", "GW-GM", "GP-GC", "GW-GC", "GM-ML", "GM-MH", "GC-CL",
    "GC-CH"};
const char* const kSamplers[] = {"SPT", "Mod", "Cal", "Gra", "Tub", "Bul", "Pit", "Oth", "Ot2", "Other"};

constexpr double kLeft = 0.5, kTop = 0.5, kCellW = 1.25, kCellH = 0.9, kBoxW = 0.9, kBoxH = 0.6;

// The box of material i, inches: six to a row.
QRectF materialBox(int i)
{
    return QRectF(kLeft + (i % 6) * kCellW, kTop + (i / 6) * kCellH, kBoxW, kBoxH);
}

void drawSheet(draw::DrawingSurface& page, double hatchStep)
{
    stratik::PrintJobState job;
    stratik::PageContext context;
    stratik::resetPrintValues();
    stratik::resetScatterSequence();
    job.hatchSize = hatchStep;
    job.templateState.legendSymbols << "" << "Granite" << "Unused";
    page.setScaleMode(draw::kInches);
    page.setFontName("Arial");
    page.setFontSize(7);
    int i = 0;
    for (const char* name : kMaterials) {
        const QRectF box = materialBox(i++);
        stratik::HatchBox(page, job, page.ScaleX(box.left(), draw::kInches, draw::kPixels),
                          page.ScaleY(box.top(), draw::kInches, draw::kPixels),
                          page.ScaleX(box.right(), draw::kInches, draw::kPixels),
                          page.ScaleY(box.bottom(), draw::kInches, draw::kPixels), name, false, true);
        page.setFillStyle(draw::kFillTransparent);
        page.Box(box.left(), box.top(), box.right(), box.bottom());
        page.setCurrentX(box.left());
        page.setCurrentY(box.bottom() + 0.02);
        page.Print(QString::fromLatin1(name));
    }
    // Sampler symbols in a row below: each 2 ft sample in a 0.4 inch column of a body
    // that shows 0 to 10 ft over 1.5 inch.
    context.logTop = 9.2;
    context.logBottom = 10.7;
    job.firstPageRange = 10;
    int k = 0;
    for (const char* code : kSamplers) {
        const double left = kLeft + k++ * 0.75;
        context.columnLayout.columns.insert("sampletype", stratik::ColumnPlace{true, left, context.logTop, 0.4});
        stratik::drawSamplerSymbol(page, job, context, 1, 6, QString::fromLatin1(code), 1, "Normal", 0);
        page.setCurrentX(left);
        page.setCurrentY(context.logTop);
        page.Print(QString::fromLatin1(code));
    }
}

// Fraction of dark pixels in each cell of a grid of cells of the given size.
QList<double> inkByCell(const QImage& image, int cell)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QList<double> ink;
    for (int cy = 0; cy + cell <= gray.height(); cy += cell)
        for (int cx = 0; cx + cell <= gray.width(); cx += cell) {
            int dark = 0;
            for (int y = cy; y < cy + cell; ++y) {
                const uchar* row = gray.constScanLine(y);
                for (int x = cx; x < cx + cell; ++x)
                    dark += row[x] < 200;  // fine printer lines come out grey at 120 dpi
            }
            ink << double(dark) / (cell * cell);
        }
    return ink;
}

class FillSheet : public RenderTest {};

TEST_F(FillSheet, PrinterAndPreviewShowTheSameDrawing)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    stratik::hatchFile = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/hatch.ini");
    const QString outDir = QDir::currentPath();
    const QString pdf = outDir + "/fill_sheet.pdf";
    QFile::remove(pdf);

    draw::PrinterSettings settings;
    settings.pdfFileName = pdf;
    {
        draw::PrinterSurface printer(settings);
        drawSheet(printer, 25);
        printer.EndDoc();
        ASSERT_TRUE(printer.errorText().isEmpty()) << printer.errorText().toStdString();
    }
    draw::PageImageSurface preview;
    drawSheet(preview, 5);
    preview.image().save(outDir + "/fill_sheet_preview.png");

    QProcess::execute("pdftoppm", {"-r", "120", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                   outDir + "/fill_sheet"});
    QImage printed(outDir + "/fill_sheet.png");
    ASSERT_FALSE(printed.isNull()) << "no PNG of the PDF's first page";
    ASSERT_EQ(printed.size(), preview.image().size());

    // Compare ink in cells of a tenth of an inch: fine fills come out lighter or darker
    // at the two resolutions, but every fill must sit in the same place with about the
    // same weight.
    const QList<double> a = inkByCell(printed, 12), b = inkByCell(preview.image(), 12);
    ASSERT_EQ(a.size(), b.size());
    double diff = 0, inkA = 0, inkB = 0;
    int cellsWithInkInOnlyOne = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff += std::fabs(a[i] - b[i]);
        inkA += a[i];
        inkB += b[i];
        cellsWithInkInOnlyOne += (a[i] > 0.15) != (b[i] > 0.15) && std::fabs(a[i] - b[i]) > 0.15;
    }
    EXPECT_GT(inkA, 0);
    EXPECT_LT(diff / a.size(), 0.06);
    EXPECT_NEAR(inkA / inkB, 1.0, 0.35);
    EXPECT_LT(cellsWithInkInOnlyOne, a.size() / 50);

    // Every material box has ink inside it on both.
    for (int i = 0; i < int(std::size(kMaterials)); ++i) {
        const QRect r((materialBox(i).topLeft() * 120).toPoint() + QPoint(2, 2),
                      (materialBox(i).bottomRight() * 120).toPoint() - QPoint(2, 2));
        for (const QImage* image : {static_cast<const QImage*>(&printed), &preview.image()}) {
            int dark = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    dark += qGray(image->pixel(x, y)) < 200;
            EXPECT_GT(dark, 10) << kMaterials[i];
        }
    }
}

} // namespace
