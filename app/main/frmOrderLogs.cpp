/*
 * Runs a modal dialog in which dropping a log at a new place in the list rewrites the document
 * file at once. setOrder keeps the file name and fills the list, and each drag then goes through
 * ccrpDL_ItemMoved to moveDataset on that name. The button only closes the dialog.
 */
#include "main/frmOrderLogs.h"

#include "core/FormUtils.h"
#include "main/DragList.h"
#include "document/LogFile.h"

#include <ui/Dialogs.h>

#include <QFileInfo>
#include <QPushButton>

namespace stratik {

frmOrderLogs::frmOrderLogs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOrderLogs"));
    setWindowTitle(QStringLiteral("Log Order"));
    setFixedSize(twipsToPixels(4605), twipsToPixels(4500));
    ccrpDL_ = new DragList(this);
    ccrpDL_->setObjectName(QStringLiteral("ccrpDL"));
    ccrpDL_->setGeometry(twipsRect(120, 120, 3135, 3855));
    Command1_ = new QPushButton(QStringLiteral("Set Order"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setGeometry(twipsRect(3360, 3600, 1095, 435));
    connect(ccrpDL_, &DragList::ItemMoved, this, &frmOrderLogs::ccrpDL_ItemMoved);
    connect(Command1_, &QPushButton::clicked, this, &frmOrderLogs::Command1_Click);
}

void frmOrderLogs::setOrder(const QString& fileName)
{
    orderFile_ = fileName;
    // Emptied before the check, so a missing file leaves no labels from an earlier call.
    ccrpDL_->clear();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        ui::messageBox(QStringLiteral("File not found"));
        return;
    }
    ccrpDL_->addItems(datasetLabels(fileName));
    ui::execDialog(*this);
}

void frmOrderLogs::ccrpDL_ItemMoved(int newPosition, int oldPosition)
{
    QString error;
    if (newPosition == oldPosition)
        return;
    // moveDataset takes the old position first, the reverse of the signal's order.
    if (moveDataset(orderFile_, oldPosition, newPosition, &error))
        emit logMoved(newPosition, oldPosition);
    else
        ui::messageBox(error, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Log Order"));
}

void frmOrderLogs::Command1_Click() { accept(); }

} // namespace stratik
