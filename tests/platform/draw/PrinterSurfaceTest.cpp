// The printer backend writing a PDF, checked with poppler's pdfinfo and pdftoppm.
#include "InkProbe.h"
#include "draw/PageImageSurface.h"
#include "draw/PrinterSurface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <numbers>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using draw::PrinterSettings;
using draw::PrinterSurface;

// A program that fails to start, runs past 30 seconds or exits with an error gives a null string.
// The callers' contains() checks then fail on it, while a pdftoppm failure shows later as an image
// that doesn't load.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Orientation and paper are left at their defaults, and the tests rely on those being portrait
// letter unless they set something else.
PrinterSettings pdfTo(const QString& file, int colorMode = draw::kColour) {
    PrinterSettings s;
    s.deviceName = QString::fromLatin1(draw::kPrintToPdf);
    s.pdfFileName = file;
    s.colorMode = colorMode;
    return s;
}

// A PDF in colour is drawn by Qt's PDF writer, one in grey through a printer: the
// failures below must leave the older file whole on either path.
constexpr int kBothPdfPaths[] = {draw::kColour, draw::kMonochrome};

// One page of what a log page holds: lines, a filled polygon, rotated text, a picture.
void drawLogPage(draw::DrawingSurface& s, int pageNumber) {
    // A printer surface starts in twips, so the first page needs this switch before coordinates in
    // inches mean anything.
    s.setScaleMode(draw::kInches);
    s.setFontName(QStringLiteral("Arial"));
    s.Line(1, 2, 7, 2);
    s.Box(0.5, 0.5, 8, 10.5);
    s.setCurrentX(1);
    s.setCurrentY(1);
    s.Print(QStringLiteral("LOG OF BORING B-%1").arg(pageNumber));
    s.setScaleMode(draw::kPixels);
    // Pixels in one inch of this device. At 600 dpi the triangle below has its corners at (1200,
    // 1800), (1800, 1800) and (1500, 2400), so it has the same size in inches at any resolution.
    const double px = s.ScaleX(1, draw::kInches, draw::kPixels);
    s.setFillStyle(draw::kFillSolid);
    s.SetPolyFillMode(draw::kPolyAlternate);
    s.Polygon({QPoint(int(2 * px), int(3 * px)), QPoint(int(3 * px), int(3 * px)), QPoint(int(2.5 * px), int(4 * px))});
    s.RotatedText(int(1 * px), int(8 * px), QStringLiteral("DEPTH (feet)"), 90, int(0.15 * px));
    // Back to inches, since the picture's place and its 1 by 1 size are given in them. In pixel
    // mode it would shrink to a dot.
    s.setScaleMode(draw::kInches);
    s.PaintPicture(QStringLiteral(STRATIK_FIXTURES "/draw/red-left-blue-right.bmp"), 5, 3, 1, 1);
}

// Gives each test an empty folder of its own and the path of the PDF to print in it. Tests can
// therefore list the whole folder and expect nothing but log.pdf.
class PdfOutput : public ::testing::Test {
protected:
    // Skipping or failing here keeps the test body from running, so the tests can take pdfinfo and
    // the folder for granted. pdftoppm is looked up only by the tests that need it.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo missing";
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("log.pdf"));
    }
    // An older PDF in the place of the one printed.
    static void writeOlderPdf(const QString& path) {
        // The local QFile closes when the function returns, so the bytes are on disk before a
        // caller starts to print.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Not a valid PDF, only a text that no real print could produce. The tests compare it byte
        // by byte to see that the file was left alone.
        old.write("%PDF-1.4 the older log");
    }
    // Deletes the folder and whatever is still in it when the fixture goes.
    QTemporaryDir dir;
    QString file;
};

TEST_F(PdfOutput, TwoLetterPagesWithANewPageAfterEach) {
    {
        // The surface lives in a block of its own, so it is gone before pdfinfo reads the file.
        PrinterSurface printer(pdfTo(file));
        EXPECT_EQ(printer.ScaleMode(), draw::kTwips);
        EXPECT_DOUBLE_EQ(printer.ScaleX(1, draw::kInches, draw::kPixels), 600.0);
        for (int page = 1; page <= 2; ++page) {
            drawLogPage(printer, page);
            printer.NewPage();  // the print job ends every page, the last one too
        }
        printer.EndDoc();
        EXPECT_TRUE(printer.errorText().isEmpty()) << printer.errorText().toStdString();
    }
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    // NewPage was called twice, once after the last drawing too. A count of 2 shows that the last
    // call doesn't leave an empty third page.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // Letter in points: 8.5 * 72 = 612 and 11 * 72 = 792.
    EXPECT_TRUE(info.contains(QStringLiteral("612 x 792 pts"))) << info.toStdString();
    // Hidden files are listed as well, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("log.pdf")});
}

TEST_F(PdfOutput, LandscapeTurnsThePage) {
    PrinterSettings settings = pdfTo(file);
    settings.orientation = draw::kLandscape;
    {
        PrinterSurface printer(settings);
        // The surface is still in twips, and the long side of letter is now its width: 11 * 1440 =
        // 15840.
        EXPECT_DOUBLE_EQ(printer.ScaleWidth(), 11 * 1440.0);
        printer.Line(100, 100, 1000, 1000);
        printer.EndDoc();
    }
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {file}).contains(QStringLiteral("792 x 612 pts")));
}

TEST_F(PdfOutput, AnUnwritableTargetFailsWithAMessageAndKeepsTheOldFile) {
    for (const int colorMode : kBothPdfPaths) {
        // The job fails to start in a missing folder; an older file elsewhere is untouched.
        PrinterSurface bad(pdfTo(dir.filePath(QStringLiteral("missing/log.pdf")), colorMode));
        // Drawing and ending a job that never started must be harmless. The error text is read
        // only after both.
        bad.Line(0, 0, 100, 100);
        bad.EndDoc();
        EXPECT_FALSE(bad.errorText().isEmpty()) << colorMode;

        // An empty file name has to be reported as well, here after one Print and without any
        // EndDoc.
        PrinterSurface noName(pdfTo(QString(), colorMode));
        noName.Print(QStringLiteral("x"));
        EXPECT_FALSE(noName.errorText().isEmpty()) << colorMode;
    }
}

// The bytes of a file, or "<missing>".
QByteArray contents(const QString& path) {
    // The marker keeps a file that can't be opened apart from one that is there but empty, which a
    // plain readAll() would not.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST_F(PdfOutput, APdfThatCannotBeFinishedKeepsTheOldFileAndSaysWhy) {
    // The disk fails as the finished PDF is synced or put in place.
    for (const int colorMode : kBothPdfPaths) {
        // Each entry is a file step and the error it is to fail with, separated by a colon.
        for (const char* step : {"fsync:ENOSPC", "close:EIO", "rename:EIO"}) {
            SCOPED_TRACE(colorMode);
            // Written anew each round, so damage done in one round can't carry over into the next.
            writeOlderPdf(file);
            // Set before the surface is created and removed after it is destroyed, so the fault
            // covers the whole job and doesn't reach later tests.
            qputenv("STRATIK_FAIL_FILE_STEP", step);
            {
                PrinterSurface printer(pdfTo(file, colorMode));
                drawLogPage(printer, 1);
                printer.EndDoc();
                EXPECT_TRUE(printer.errorText().contains(file)) << printer.errorText().toStdString();
                // Only the fsync entry starts with an f, and only it fails with ENOSPC; the other
                // two give EIO. Another entry starting with f would need a different test here.
                EXPECT_TRUE(printer.errorText().contains(step[0] == 'f' ? "No space left on device" : "Input/output error"))
                    << printer.errorText().toStdString();
            }
            qunsetenv("STRATIK_FAIL_FILE_STEP");
            EXPECT_EQ(contents(file), QByteArray("%PDF-1.4 the older log")) << step;
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("log.pdf")})
                << step;
        }
    }
}

TEST_F(PdfOutput, APdfOnAFullDiskKeepsTheOldFileAndSaysWhy) {
    // A real full disk: a small file system of its own, where the system lets us mount one.
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    // Mounting normally needs special rights. A mount that is refused, or a mount program that
    // can't be started, gives a result other than 0 and skips the test.
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                    QStringLiteral("size=8k"), QStringLiteral("tmpfs"),
                                                    mountPoint.path()}) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here; the injected faults above cover the same path";
    const QString target = mountPoint.filePath(QStringLiteral("log.pdf"));
    writeOlderPdf(target);
    {
        PrinterSurface printer(pdfTo(target));
        for (int page = 1; page <= 20; ++page) {  // far more than 8 KiB
            drawLogPage(printer, page);
            // The small bitmap is stretched over most of the page, on top of the normal log page,
            // to give each page more to write.
            printer.PaintPicture(QStringLiteral(STRATIK_FIXTURES "/draw/red-left-blue-right.bmp"), 0.5, 0.5, 7, 9);
            printer.NewPage();
        }
        printer.EndDoc();
        EXPECT_TRUE(printer.errorText().contains(target)) << printer.errorText().toStdString();
        // The system's reason, not a guess.
        EXPECT_TRUE(printer.errorText().contains("No space left on device")) << printer.errorText().toStdString();
        EXPECT_FALSE(printer.errorText().contains("?")) << printer.errorText().toStdString();
    }
    EXPECT_EQ(contents(target), QByteArray("%PDF-1.4 the older log"));
    EXPECT_EQ(QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("log.pdf")});
    // Comes after the surface's block, as a file system with open files can't be unmounted, and
    // before mountPoint goes out of scope and removes its folder.
    QProcess::execute(QStringLiteral("umount"), {mountPoint.path()});
}

// A PDF the system stops growing (here a file size limit) says why, in the system's words.
TEST_F(PdfOutput, APdfThatCannotGrowSaysWhy) {
    for (const int colorMode : kBothPdfPaths) {
        SCOPED_TRACE(colorMode);
        writeOlderPdf(file);
        // The limit and the ignored signal belong to a process, and an ordinary process can't
        // raise a hard limit again. A child takes both with it when it exits.
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit are both 4096 bytes. With SIGXFSZ ignored, a write past that
            // fails with EFBIG, "File too large", instead of killing the child.
            const struct rlimit limit = {4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            PrinterSurface printer(pdfTo(file, colorMode));
            for (int page = 1; page <= 5; ++page) {
                drawLogPage(printer, page);
                printer.NewPage();
            }
            // A failed EXPECT in the child would not reach the parent's test result, so the
            // verdict travels as the exit code. _exit leaves at once, without running the test
            // program's own clean-up a second time.
            printer.EndDoc();
            ::_exit(printer.errorText().contains(file) && printer.errorText().contains("File too large") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFEXITED comes first because the exit status means something only for a child that
        // ended by itself. One killed by a signal fails here too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(contents(file), QByteArray("%PDF-1.4 the older log"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("log.pdf")});
    }
}

// A print killed half-way leaves its older PDF and no partial file; one left by a
// killed print on a file system without unnamed files goes at the next print there.
TEST_F(PdfOutput, AKilledPrintLeavesNoPartialFile) {
    for (const int colorMode : kBothPdfPaths) {
        SCOPED_TRACE(colorMode);
        // A folder for each path: a run clears a folder of what killed prints left once.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // Hides the fixture's file of the same name, so everything below prints into this round's
        // folder.
        const QString file = folder.filePath(QStringLiteral("log.pdf"));
        // The unnamed case has to run first: it leaves nothing behind, so the count after the
        // named case is that of a single killed print.
        for (const bool named : {false, true}) {
            writeOlderPdf(file);
            const pid_t child = ::fork();
            if (child == 0) {
                // Set in the child only, so the parent's own print further down runs without it.
                if (named) qputenv("STRATIK_FILE_NO_TMPFILE", "1");
                PrinterSurface printer(pdfTo(file, colorMode));
                // Three pages are drawn but EndDoc is never reached. SIGKILL can't be caught, so
                // no destructor gets a chance to tidy up.
                for (int page = 1; page <= 3; ++page) {
                    drawLogPage(printer, page);
                    printer.NewPage();
                }
                ::raise(SIGKILL);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // Makes sure the child died of a signal and did not get past the kill, which would
            // make the checks below meaningless.
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(contents(file), QByteArray("%PDF-1.4 the older log"));
            const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
            // Without a name the partial file vanishes with the process and only log.pdf stays.
            // With a name it stays beside the older PDF, which makes two.
            EXPECT_EQ(left.size(), named ? 2 : 1) << left.join(' ').toStdString();
        }
        // This print has to succeed and also remove the partial file that the named case left, so
        // that log.pdf is alone again.
        PrinterSurface printer(pdfTo(file, colorMode));
        drawLogPage(printer, 1);
        printer.EndDoc();
        EXPECT_TRUE(printer.errorText().isEmpty()) << printer.errorText().toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("log.pdf")});
    }
}

TEST_F(PdfOutput, PreviewAndPaperPutALineAtTheSamePlace) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm missing";
    draw::PageImageSurface preview;
    {
        PrinterSurface printer(pdfTo(file));
        // Both surfaces get the same calls through the base class, with the coordinates in inches,
        // so a difference in the images comes from the backends.
        for (draw::DrawingSurface* s : {static_cast<draw::DrawingSurface*>(&preview), static_cast<draw::DrawingSurface*>(&printer)}) {
            s->setScaleMode(draw::kInches);
            // The width is passed as whole device pixels, so 0.02 inch is converted for each
            // surface; on the printer it is about 12 pixels.
            s->setDrawWidth(int(s->ScaleX(0.02, draw::kInches, draw::kPixels)));
            s->Line(1.25, 3.5, 6, 3.5);  // horizontal
            s->Line(4.75, 5, 4.75, 9);   // vertical
        }
        printer.EndDoc();
    }
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // At 120 dpi a letter page becomes 1020 by 1320 pixels, the size of the stored preview page.
    // With -singlefile the output is named prefix.png, without a page number.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("120"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), file, prefix});
    const QImage paper(prefix + QStringLiteral(".png"));
    const QImage stored = preview.storePage().image();
    ASSERT_FALSE(paper.isNull());
    // Must stop the test, as the probes below use the same pixel rectangles on both images.
    ASSERT_EQ(paper.size(), stored.size());
    for (const QImage* img : {&stored, &paper}) {
        // Rows 300 to 499 hold the horizontal line, expected at 3.5 * 120 = 420, but not the
        // vertical one, which starts at row 600.
        const QRect horizontal = inkBounds(*img, QRect(0, 300, 1020, 200));
        // A window across the middle of the vertical line, which is expected at column 4.75 * 120
        // = 570. The horizontal line lies above it.
        const QRect vertical = inkBounds(*img, QRect(400, 700, 400, 300));
        // The mean of the two edges is the line's centre, so its thickness doesn't matter. The
        // tolerance of 0.02 inch is 2.4 pixels.
        EXPECT_NEAR((horizontal.top() + horizontal.bottom()) / 2.0 / 120, 3.5, 0.02);
        EXPECT_NEAR(horizontal.left() / 120.0, 1.25, 0.03);
        EXPECT_NEAR(horizontal.right() / 120.0, 6, 0.03);
        EXPECT_NEAR((vertical.left() + vertical.right()) / 2.0 / 120, 4.75, 0.02);
    }
}

TEST_F(PdfOutput, APdfInGreyHasNoColourAndOneInColourKeepsIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm missing";
    // A red square an inch wide, on A4 turned sideways: each mode keeps the paper too.
    for (const int colorMode : {draw::kColour, draw::kMonochrome}) {
        PrinterSettings settings = pdfTo(file);
        settings.colorMode = colorMode;
        settings.paperSize = draw::kPaperA4;
        settings.orientation = draw::kLandscape;
        {
            // The second argument is the job's title, looked for below in the PDF's Title entry.
            PrinterSurface printer(settings, QStringLiteral("B-1 - b1.stk"));
            printer.setForeColor(draw::rgb(255, 0, 0));
            // In twips, the surface's starting mode: from 1 inch to 2 inches in both directions.
            printer.Box(1440, 1440, 2880, 2880, true);
            printer.EndDoc();
            EXPECT_TRUE(printer.errorText().isEmpty()) << printer.errorText().toStdString();
        }
        const QString info = run(QStringLiteral("pdfinfo"), {file});
        // A4 on its side in points: 297 / 25.4 * 72 is 841.9 and 210 / 25.4 * 72 is 595.3.
        EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+B-1 - b1.stk\\n")))) << info.toStdString();
        const QString prefix = dir.filePath(QStringLiteral("square"));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), file, prefix});
        const QImage page(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        // At 36 dpi the square covers pixels 36 to 72, so 54 is its centre, well away from blurred
        // edges.
        const QRgb middle = page.pixel(54, 54);
        if (colorMode == draw::kColour) {
            EXPECT_GT(qRed(middle), 240);
            EXPECT_LT(qGreen(middle) + qBlue(middle), 30);
        } else {  // a grey as dark as the red looks
            // Equal channels mean no tint; a difference of 2 is allowed for rounding.
            EXPECT_NEAR(qRed(middle), qGreen(middle), 2);
            EXPECT_NEAR(qGreen(middle), qBlue(middle), 2);
            EXPECT_LT(qGreen(middle), 160);
        }
        // About half an inch from the corner and outside the square, where the paper must have
        // stayed white in both modes.
        EXPECT_EQ(page.pixel(20, 20), qRgb(255, 255, 255)) << colorMode;
    }
}

TEST(Printers, AlwaysOfferPrintToPdfLast) {
    const QStringList names = draw::Printers();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), QLatin1String(draw::kPrintToPdf));
    // The PDF entry must not appear twice, whatever printers the system itself reports.
    EXPECT_EQ(names.count(QLatin1String(draw::kPrintToPdf)), 1);
    EXPECT_TRUE(names.contains(draw::defaultPrinterSettings().deviceName));
}

TEST(Printers, SettingsSurviveAPrinterSetUp) {
    PrinterSettings chosen = pdfTo(QStringLiteral("/tmp/out.pdf"));
    chosen.orientation = draw::kLandscape;
    chosen.paperSize = draw::kPaperLegal;
    QPrinter printer;
    // The settings go into a QPrinter and are read back from it, as happens around a set-up
    // dialog, so a field lost in either direction shows.
    draw::applyToPrinter(chosen, printer);
    const PrinterSettings back = draw::settingsFromPrinter(printer);
    EXPECT_EQ(back.deviceName, chosen.deviceName);
    EXPECT_EQ(back.pdfFileName, chosen.pdfFileName);
    EXPECT_EQ(back.orientation, draw::kLandscape);
    EXPECT_EQ(back.paperSize, draw::kPaperLegal);
    EXPECT_EQ(back.copies, 1);
}

// A paper without a number (ISO B5, or one of the printer's own) chosen in the set-up
// dialog comes back by its size and name, and a surface on it has that size.
TEST(Printers, APaperWithoutANumberIsKeptBySize) {
    const struct {
        QPageSize page;
        const char* name;
        double width, height;
    } cases[] = {
        {QPageSize(QPageSize::B5), "B5", 176 / 25.4, 250 / 25.4},
        {QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QStringLiteral("Core tray label")), "Core tray label",
         100 / 25.4, 150 / 25.4},
    };
    for (const auto& c : cases) {
        PrinterSettings chosen = pdfTo(QStringLiteral("/tmp/out.pdf"));
        chosen.paperSize = draw::kPaperUser;
        // kPaperUser tells that the size is in userPaper rather than in a paper number, so both
        // fields have to be set.
        chosen.userPaper = c.page;
        QPrinter printer;
        draw::applyToPrinter(chosen, printer);
        const PrinterSettings back = draw::settingsFromPrinter(printer);
        EXPECT_EQ(back.paperSize, draw::kPaperUser) << c.name;
        EXPECT_EQ(draw::paperName(back), c.name);
        double w, h;
        draw::paperInches(back, draw::kPortrait, w, h);
        // A hundredth of an inch leaves room for a size rounded to whole points, which is off by
        // at most half of 1/72 inch, about 0.007.
        EXPECT_NEAR(w, c.width, 0.01) << c.name;
        EXPECT_NEAR(h, c.height, 0.01) << c.name;
        draw::PrinterSurface surface(back, QStringLiteral("paper"));
        // Width() is in twips, so it is converted before it is compared with the inches of the
        // table.
        EXPECT_NEAR(surface.ScaleX(surface.Width(), draw::kTwips, draw::kInches), c.width, 0.01) << c.name;
    }
    // A numbered paper stays one.
    PrinterSettings a4 = pdfTo(QStringLiteral("/tmp/out.pdf"));
    a4.paperSize = draw::kPaperA4;
    QPrinter printer;
    draw::applyToPrinter(a4, printer);
    EXPECT_EQ(draw::settingsFromPrinter(printer).paperSize, draw::kPaperA4);
}

TEST(Printers, PaperSizesInInches) {
    double w, h;
    draw::paperInches(draw::kPaperLegal, draw::kPortrait, w, h);
    EXPECT_DOUBLE_EQ(h, 14);
    draw::paperInches(draw::kPaperA4, draw::kLandscape, w, h);
    // In landscape the width is the long side: 297 / 25.4 = 11.69.
    EXPECT_NEAR(w, 11.69, 0.01);
    // 77 is not a known paper number, so the width is that of letter.
    draw::paperInches(77, draw::kPortrait, w, h);
    EXPECT_DOUBLE_EQ(w, 8.5);
}

TEST(Printers, PapersByNameAndTheirExactSize) {
    const struct {
        int paper;
        const char* name;
        double width, height;
    } cases[] = {
        {draw::kPaperLetter, "Letter", 8.5, 11},     {draw::kPaperA4, "A4", 210 / 25.4, 297 / 25.4},
        {draw::kPaperA3, "A3", 297 / 25.4, 420 / 25.4}, {draw::kPaperTabloid, "Tabloid", 11, 17},
        {77, "Letter", 8.5, 11},  // unknown: letter
    };
    for (const auto& c : cases) {
        double w, h;
        draw::paperInches(c.paper, draw::kPortrait, w, h);
        // Compared as exact doubles, so the A sizes have to come from their millimetres; a rounded
        // 8.27 for the width of A4 would fail.
        EXPECT_DOUBLE_EQ(w, c.width) << c.paper;
        EXPECT_DOUBLE_EQ(h, c.height) << c.paper;
        EXPECT_EQ(draw::paperName(c.paper), c.name);
    }
}

}  // namespace
