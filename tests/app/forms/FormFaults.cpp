/*
 * Measures a laid-out form through Qt's own geometry, size hints and font metrics and returns one
 * line of text per fault. The controls worth judging are collected first; each is then checked
 * alone, sibling pairs are checked for overlap, and mnemonics gathered on the way are compared at
 * the end. The per-tab variant repeats that whole pass after switching each tab strip. Names built
 * here serve both the messages and the exemption list, so a change to their format also changes
 * which exemptions match.
 */
#include "FormFaults.h"

#include <grid/QV_Grid.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <set>

namespace {

// An object name ends the path; without one, class and caption are used and the parents are added
// up to the window. An unnamed label "Depth" inside a box named fraWell gives: QLabel "Depth" in
// fraWell. Label text is cut to 30 characters, and exemptions must be cut likewise.
QString nameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (auto* label = qobject_cast<const QLabel*>(w))
        name += " \"" + label->text().left(30) + "\"";
    if (auto* group = qobject_cast<const QGroupBox*>(w))
        name += " \"" + group->title() + "\"";
    return w->parentWidget() && !w->parentWidget()->isWindow() ? name + " in " + nameOf(w->parentWidget()) : name;
}

// The form must be an ancestor of w, as mapTo requires.
QRect onForm(const QWidget* w, const QWidget* form) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); }

// Controls of the form itself: not the inner parts of a composite control (a
// combo's line edit, a view's viewport, a grid's cells), nor what lies in another
// window or in the main window's workspace.
bool judged(const QWidget* w, const QWidget* form)
{
    // isVisibleTo asks whether w would show if the form did, so controls on a hidden tab page are
    // left out even while the form itself is not shown.
    if (w == form || w->isWindow() || !w->isVisibleTo(form) || w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (p->isWindow())
            return false;
        // The walk starts at the parent, so a combo or grid is itself judged and only its contents
        // are skipped. QScrollArea is let through because it holds ordinary controls.
        if ((qobject_cast<const QAbstractScrollArea*>(p) && !qobject_cast<const QScrollArea*>(p)) ||
            qobject_cast<const QComboBox*>(p) || qobject_cast<const QV_Grid*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QToolBar*>(p) ||
            qobject_cast<const QStatusBar*>(p) || qobject_cast<const QMenuBar*>(p) || qobject_cast<const QMdiArea*>(p))
            return false;
    }
    return true;
}

// The part of the form a control can be seen through: its ancestors clip it.
QRect visibleArea(const QWidget* w, const QWidget* form)
{
    QRect area = form->rect();
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        QRect r = onForm(p, form);
        // The viewport leaves out the scroll area's frame and scroll bars, which also hide what
        // lies under them.
        if (auto* scroll = qobject_cast<const QScrollArea*>(p))
            r = onForm(scroll->viewport(), form);
        area &= r;
    }
    return area;
}

QString plain(QString text)
{
    // A doubled ampersand stands for a literal one and is parked as \x01 while the single ones are
    // removed: "Save && &Close" becomes "Save & Close".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Returns a null QChar when there is no mnemonic, also for a lone "&" at the end. In "A && &B" the
// pair is stepped over and the result is 'b'; lower case makes "&B" and "&b" collide.
QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

int textWidth(const QWidget* w, const QString& text)
{
    int widest = 0;
    for (const QString& line : plain(text).split(u'\n'))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

} // namespace

QStringList formFaults(QWidget* form, const QStringList& exempt)
{
    QStringList faults;
    QList<QWidget*> controls;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (judged(w, form))
            controls << w;

    std::map<QChar, QStringList> mnemonics;
    for (QWidget* w : controls) {
        const QRect r = onForm(w, form);
        if (r.width() > 0 && r.height() > 0 && !visibleArea(w, form).contains(r) && !exempt.contains(nameOf(w)))
            faults << nameOf(w) + " lies outside its window";

        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty() && label->pixmap().isNull()) {
            // Wrapped text has its width fixed, so its height is tested, with one pixel of slack.
            // Unwrapped text is tested by width, unless it looks like rich text.
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height() + 1)
                    faults << nameOf(w) + " \"" + label->text() + "\" is cut off below";
            } else if (Qt::mightBeRichText(label->text()) == false && label->sizeHint().width() > label->width()) {
                faults << nameOf(w) + " \"" + label->text() + "\" is wider than its label";
            }
            // Without a buddy a QLabel has no shortcut, so its ampersand claims no key.
            if (label->buddy())
                if (const QChar m = mnemonicOf(label->text()); !m.isNull())
                    mnemonics[m] << nameOf(w);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty() &&
                                                               !qobject_cast<QToolButton*>(w)) {
            const bool indicator = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
            // The size hint of a check box or radio button includes its indicator. Other buttons
            // need their widest line plus 8 pixels: 60 pixels of text ask for 68.
            const int need = indicator ? button->sizeHint().width() : textWidth(button, button->text()) + 8;
            if (need > button->width())
                faults << nameOf(w) + " \"" + plain(button->text()) + "\" is wider than its button";
            if (const QChar m = mnemonicOf(button->text()); !m.isNull())
                mnemonics[m] << nameOf(w);
        }
        if (auto* group = qobject_cast<QGroupBox*>(w); group && !group->title().isEmpty()) {
            if (textWidth(group, group->title()) + 16 > group->width())
                faults << nameOf(w) + " \"" + group->title() + "\" is wider than its frame";
            if (const QChar m = mnemonicOf(group->title()); !m.isNull())
                mnemonics[m] << nameOf(w);
        }
        // Tabs of 100, 90 and 80 pixels in a strip 200 wide are reported as needing 270.
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            int all = 0;
            for (int i = 0; i < tabs->count(); ++i)
                all += tabs->tabRect(i).width();
            if (all > tabs->width())
                faults << nameOf(w) + QString(": tabs need %1 px, %2 px shown").arg(all).arg(tabs->width());
            for (int i = 0; i < tabs->count(); ++i)
                if (const QChar m = mnemonicOf(tabs->tabText(i)); !m.isNull())
                    mnemonics[m] << nameOf(w) + " tab " + plain(tabs->tabText(i));
        }
    }
    // Top-level menus are actions, not child widgets, so the loop above did not see their
    // mnemonics.
    if (auto* window = qobject_cast<QMainWindow*>(form); window && window->menuBar()) {
        for (QAction* menu : window->menuBar()->actions())
            if (const QChar m = mnemonicOf(menu->text()); !m.isNull())
                mnemonics[m] << "menu " + plain(menu->text());
    }

    // Controls side by side in one parent never lie over one another. A tab strip
    // is its row of tabs: the pages it switches lie below them.
    const auto area = [](const QWidget* w) {
        if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
            QRect row;
            for (int i = 0; i < tabs->count(); ++i)
                row |= tabs->tabRect(i);
            // tabRect is relative to the strip; moving the row by pos() puts it in the parent's
            // coordinates, as geometry() is.
            return row.translated(w->pos());
        }
        return w->geometry();
    };
    for (int a = 0; a < controls.size(); ++a)
        for (int b = a + 1; b < controls.size(); ++b) {
            QWidget* x = controls[a];
            QWidget* y = controls[b];
            // Only siblings share a coordinate system, so other pairs cannot be compared here.
            // Each pair comes up once, in child order, hence an exemption may name it either way
            // round.
            if (x->parentWidget() != y->parentWidget() || exempt.contains(nameOf(x) + " over " + nameOf(y)) ||
                exempt.contains(nameOf(y) + " over " + nameOf(x)))
                continue;
            const QRect both = area(x) & area(y);
            // A page may meet the bottom line of the tabs above it.
            const bool tabsOnPage = (qobject_cast<QTabBar*>(x) || qobject_cast<QTabBar*>(y)) && both.height() <= 3;
            if (both.width() > 0 && both.height() > 0 && !tabsOnPage)
                faults << nameOf(x) + " lies over " + nameOf(y);
        }

    for (const auto& [key, owners] : mnemonics)
        if (owners.size() > 1)
            faults << "Alt+" + QString(key).toUpper() + " is shared by " + owners.join(", ");
    return faults;
}

QStringList formFaultsOnEveryTab(QWidget* form, const QStringList& exempt)
{
    // Faults of the tabs as found go in first, without a suffix, so the loop adds only what
    // another tab brings. Added lines carry their tab's caption and no longer equal the bare text:
    // a fault seen on two other tabs gives two lines.
    QStringList faults = formFaults(form, exempt);
    for (QTabBar* tabs : form->findChildren<QTabBar*>()) {
        if (!tabs->isVisibleTo(form) || !judged(tabs, form))
            continue;
        const int before = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Lets the event loop show and lay out the new page before it is measured.
            QTest::qWait(20);
            for (const QString& fault : formFaults(form, exempt))
                if (!faults.contains(fault))
                    faults << fault + " (tab \"" + tabs->tabText(i) + "\")";
        }
        // The next strip is judged with this one back on its first tab shown, so strips are varied
        // one at a time, not in combination.
        tabs->setCurrentIndex(before);
        QTest::qWait(20);
    }
    return faults;
}

void keepPicture(QWidget* form, const QString& name)
{
    // Saving does not create folders, so the path is made first; both paths are relative to the
    // working directory. A picture of the same name is replaced.
    QDir().mkpath(QStringLiteral("screenshots/forms"));
    form->grab().save(QDir::current().absoluteFilePath(QStringLiteral("screenshots/forms/") + name + ".png"));
}
