#include "dialogs/RecordDialog.h"

#include "dialogs/DialogWidgets.h"

#include <grid/QV_Grid.h>

#include <QBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace stratik {

RecordDialog::RecordDialog(RecordKind kind, RecordRows* rows, QWidget* parent)
    : LockedDialog(parent), rows_(rows), rowsOwner_(dynamic_cast<QObject*>(rows)), kind_(kind)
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
    if (recordRows() && storable())
        recordRows()->putRecord(kind_, recordnumber);
}

void RecordDialog::reload()
{
    if (recordRows())
        recordRows()->editRecord(kind_, recordnumber);
}

void RecordDialog::cmdDone_Click()
{
    store();
    accept();
}

void RecordDialog::cmdNext_Click()
{
    if (!recordRows())
        return;
    store();
    recordnumber = std::min(recordnumber + 1, 32767);
    QV_Grid* grid = recordRows()->recordGrid(kind_);
    if (recordnumber > grid->Rows() - 1)
        grid->InsertRow(grid->Rows());
    reload();
}

void RecordDialog::cmdPrevious_Click()
{
    if (!recordRows())
        return;
    store();
    recordnumber = std::max(recordnumber - 1, recordRows()->recordGrid(kind_)->FixedRows());
    reload();
}

void RecordDialog::cmdInsert_Click()
{
    if (!recordRows())
        return;
    QV_Grid* grid = recordRows()->recordGrid(kind_);
    grid->InsertRow(std::clamp(recordnumber, grid->FixedRows(), grid->Rows()));
    clearform();
}

void RecordDialog::cmdDelete_Click()
{
    if (!recordRows())
        return;
    recordRows()->deleteRecordRow(kind_, recordnumber);
    reload();
}

void RecordDialog::cmdRevert_Click() { reload(); }

void RecordDialog::cmdReset_Click() { clearform(); }

} // namespace stratik
