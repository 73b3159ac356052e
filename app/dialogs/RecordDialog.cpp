#include "dialogs/RecordDialog.h"

#include "dialogs/DialogWidgets.h"
#include "document/frmDocument.h"

#include <grid/QV_Grid.h>

#include <QBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace stratik {

using dialogs::make;

RecordDialog::RecordDialog(RecordKind kind, frmDocument* document, QWidget* parent)
    : LockedDialog(parent), document_(document), kind_(kind)
{
}

void RecordDialog::addButtons(QBoxLayout* layout, const QString& noun)
{
    const std::pair<const char*, QString> buttons[] = {
        {"cmdPrevious", "View Previous " + noun},
        {"cmdNext", "View/Add Next " + noun},
        {"cmdInsert", "Insert " + noun + " Before Current"},
        {"cmdDelete", "Delete Current " + noun},
        {"cmdRevert", QStringLiteral("Revert to Existing Data")},
        {"cmdReset", QStringLiteral("Clear Form")},
        {"cmdDone", QStringLiteral("Return to Log")},
    };
    void (RecordDialog::*const actions[])() = {&RecordDialog::cmdPrevious_Click, &RecordDialog::cmdNext_Click,
                                               &RecordDialog::cmdInsert_Click,   &RecordDialog::cmdDelete_Click,
                                               &RecordDialog::cmdRevert_Click,   &RecordDialog::cmdReset_Click,
                                               &RecordDialog::cmdDone_Click};
    for (int i = 0; i < 7; ++i) {
        auto* button = make<QPushButton>(this, QLatin1String(buttons[i].first), buttons[i].second);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, action = actions[i]] { (this->*action)(); });
        layout->addWidget(button);
    }
}

void RecordDialog::store()
{
    if (document_ && storable())
        document_->putRecord(kind_, recordnumber);
}

void RecordDialog::reload()
{
    if (document_)
        document_->editRecord(kind_, recordnumber);
}

void RecordDialog::cmdDone_Click()
{
    store();
    accept();
}

void RecordDialog::cmdNext_Click()
{
    if (!document_)
        return;
    store();
    recordnumber = std::min(recordnumber + 1, 32767);
    QV_Grid* grid = document_->recordGrid(kind_);
    if (recordnumber > grid->Rows() - 1)
        grid->InsertRow(grid->Rows());
    reload();
}

void RecordDialog::cmdPrevious_Click()
{
    if (!document_)
        return;
    store();
    recordnumber = std::max(recordnumber - 1, document_->recordGrid(kind_)->FixedRows());
    reload();
}

void RecordDialog::cmdInsert_Click()
{
    if (!document_)
        return;
    QV_Grid* grid = document_->recordGrid(kind_);
    grid->InsertRow(std::clamp(recordnumber, grid->FixedRows(), grid->Rows()));
    clearform();
}

void RecordDialog::cmdDelete_Click()
{
    if (!document_)
        return;
    document_->deleteRecordRow(kind_, recordnumber);
    reload();
}

void RecordDialog::cmdRevert_Click() { reload(); }

void RecordDialog::cmdReset_Click() { clearform(); }

} // namespace stratik
