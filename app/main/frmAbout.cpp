/*
 * Builds a small dialog of fixed size whose widgets are placed by hand: positions are written in
 * twips and converted to pixels one by one, with no layout involved. The widgets are children of
 * the dialog, so Qt deletes them with it. frmMain::mnuHelpAbout_Click creates the dialog for one
 * showing, and OK ends it through accept().
 */
#include "main/frmAbout.h"

#include "core/FormUtils.h"
#include "version.h"

#include <ui/Dialogs.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace stratik {

QString frmAbout::versionCaption()
{
    return QStringLiteral("Version ") + QLatin1String(versionText());
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Stratik"));
    // Nothing rearranges the children when the size changes, so the dialog is not resizable.
    setFixedSize(twipsToPixels(5700), twipsToPixels(3450));

    lblTitle_ = new QLabel(ui::applicationTitle(), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    QFont title(QStringLiteral("MS Sans Serif"));
    title.setPointSizeF(13.5);
    title.setBold(true);
    lblTitle_->setFont(title);
    lblTitle_->setGeometry(twipsRect(90, 30, 2745, 390));

    lblVersion_ = new QLabel(versionCaption(), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblVersion_->setGeometry(twipsRect(90, 420, 2745, 225));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(twipsRect(90, 1830, 2640, 405));

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("Line1"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    // The line ends at 2295 + 45 = 2340 twips, which leaves 60 above the disclaimer at 2400.
    divider->setGeometry(twipsRect(75, 2295, 5432, 45));

    lblDisclaimer_ = new QLabel(
        QStringLiteral("No warranty, either expressed or implied, is provided for this product or the output from this "
                       "product.  Appropriate judgement should be used when using this program to ensure that the "
                       "output represents the user's intentions."),
        this);
    lblDisclaimer_->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer_->setWordWrap(true);
    // Starting from the label's own font keeps its family and changes the size alone.
    QFont disclaimer = lblDisclaimer_->font();
    disclaimer.setPointSizeF(7);
    lblDisclaimer_->setFont(disclaimer);
    // The right edge, 75 + 3960 = 4035, stays left of the OK button at 4110; a wider text would
    // run under it.
    lblDisclaimer_->setGeometry(twipsRect(75, 2400, 3960, 1000));
    lblDisclaimer_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(twipsRect(4110, 2880, 1410, 405));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    CenterForm(this, 1);
}

} // namespace stratik
