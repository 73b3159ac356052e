// The printer set-up of "Printing Options" on a real desktop, with a print service of
// the test's own that has a printer: the dialog opens on the printer chosen last, a
// PDF file included, and gives it back unchanged when accepted as it opened.
#include "../app/print/PrivateCups.h"

#include "print/PrintDialogForm.h"
#include "print/PrintJob.h"

#include <draw/PrinterSettings.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stratik;

namespace {

struct Seen {
    QString printer, file;
};

// Opens Setup/Change on form and accepts the printer dialog as it opened.
Seen acceptAsOpened(PrintDialogForm& form)
{
    Seen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        seen.printer = dialog->findChild<QComboBox*>("printers")->currentText();
        seen.file = dialog->findChild<QLineEdit*>("filename")->text();
        dialog->accept();
    });
    poll.start(50);
    form.cmdPrinterSetup_Click();
    return seen;
}

TEST(PrinterSetup, ReopensOnThePrinterChosenLast)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    PrivateCups cups;
    if (!cups.start())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("Office-A4", "A4"));
    ASSERT_TRUE(cups.addQueue("Plotter", "Letter"));
    ASSERT_TRUE(cups.command("lpadmin", {"-d", "Office-A4"}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chosen.pdf");

    struct Case {
        QString deviceName, file, shown;
    } cases[] = {
        {"Plotter", "", "Plotter"},
        {draw::kPrintToPdf, pdf, "Print to File (PDF)"},
    };
    for (const Case& c : cases) {
        printerChoice() = draw::PrinterSettings();
        printerChoice().deviceName = c.deviceName;
        printerChoice().pdfFileName = c.file;
        PrintDialogForm form;
        form.show();
        const Seen seen = acceptAsOpened(form);
        EXPECT_EQ(seen.printer, c.shown);
        if (!c.file.isEmpty()) {
            EXPECT_EQ(seen.file, c.file);
        }
        EXPECT_EQ(printerChoice().deviceName, c.deviceName);
        EXPECT_EQ(printerChoice().pdfFileName, c.file);
        EXPECT_EQ(form.findChild<QLabel*>("lblPrinter")->text(), c.deviceName);
    }
}

} // namespace
