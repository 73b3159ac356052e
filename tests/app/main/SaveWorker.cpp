// One program instance of the two-process save test: shows log <position> of
// <file> (position 1 or more), adds a layer "<tag>-<k>", saves, and does it again <count> times,
// reading the log back from the file each time. Every question is answered Yes
// ("File Changed": write this log into the file as it is now).
#include "core/ProgramState.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "main/frmMain.h"

#include <NorvaneXml.h>
#include <com/server.h>
#include <grid/QV_Grid.h>
#include <ui/DialogResponder.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>

#include <cstdio>

namespace {

class AlwaysYes : public ui::DialogResponder {
public:
    explicit AlwaysYes(QString file) : file_(std::move(file)) {}
    ui::Answer message(const ui::MessageRequest& request) override
    {
        if (request.title != QStringLiteral("File Changed"))
            std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return ui::Answer::Yes;
    }
    QString input(const ui::InputRequest&) override { return QStringLiteral("Log"); }
    ui::FileResult file(const ui::FileRequest&, bool) override { return {true, file_}; }
    bool printer(QPrinter&, const QString&) override { return false; }
    int dialog(QDialog&) override { return QDialog::Rejected; }

private:
    QString file_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 5)
        return 64;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int position = std::atoi(argv[2]);
    const QString tag = QString::fromLocal8Bit(argv[3]);
    const int count = std::atoi(argv[4]);
    std::string error;
    com::ensureRegistered(QCoreApplication::applicationDirPath().toStdString() + "/../bin/libNorvaneXml.so",
                          CLSID_NorvaneXml, &error);
    AlwaysYes responder(file);
    ui::setDialogResponder(&responder);
    stratik::resetProgramState();
    stratik::frmMain main;
    main.resize(1200, 850);
    main.show();
    main.LoadNewDoc();
    for (int k = 0; k < count; ++k) {
        // The log as the file holds it now (another instance may have written it).
        if (!main.mnuFileOpen_Click())
            return 2;
        main.tvLogs()->selectNode(position + 1);
        main.tvLogs_Click();
        stratik::frmDocument* doc = stratik::activeDocument;
        if (!doc || doc->inputvalue(4)->currentText().isEmpty())
            return 3;
        QV_Grid* layers = doc->QV_Grid1();
        int row = 1;
        while (row < layers->Rows() && !layers->TextMatrix(row, 1).isEmpty())
            ++row;
        if (row + 1 >= layers->Rows())
            layers->Rows(row + 2);
        layers->TextMatrix(row, 1, QString::number(100 + k));
        layers->TextMatrix(row, 6, tag + u'-' + QString::number(k));
        doc->modified(true);
        if (!main.mnuFileSave_Click())
            return 4;
    }
    return 0;
}
