#pragma once
// "Log Order": the logs of a document file in a list that the user reorders by
// dragging; the file is rewritten after every drag.
#include <QDialog>

class QPushButton;

namespace stratik {

class DragList;

class frmOrderLogs : public QDialog {
    Q_OBJECT
public:
    explicit frmOrderLogs(QWidget* parent = nullptr);

    // Lists the logs of fileName and shows the dialog modally; "File not found" when
    // there is no such file (the dialog is then not shown).
    void setOrder(const QString& fileName);

    // A completed drag: the log at oldPosition of the file moves to newPosition.
    void ccrpDL_ItemMoved(int newPosition, int oldPosition);
    // "Set Order": hides the dialog (the drags have rewritten the file already).
    void Command1_Click();

    DragList* ccrpDL() const { return ccrpDL_; }

signals:
    // A log of the file moved from oldPosition to newPosition and the file was rewritten.
    void logMoved(int newPosition, int oldPosition);

public:
    QPushButton* Command1() const { return Command1_; }

private:
    DragList* ccrpDL_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QString orderFile_;
};

} // namespace stratik
