#pragma once
// A dialog without Close in its title bar: its own buttons are the only ways out.
// Esc either does nothing or, with escCancels, acts as the dialog's Cancel (reject).
#include <QDialog>

namespace stratik {

class LockedDialog : public QDialog {
    Q_OBJECT
public:
    explicit LockedDialog(QWidget* parent = nullptr, bool escCancels = false);

    void reject() override;

private:
    bool escCancels_;
};

} // namespace stratik
