#include "core/FormUtils.h"

#include "core/ProgramState.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <registry/settings.h>
#include <ui/Dialogs.h>

#include <algorithm>
#include <cmath>

namespace stratik {
namespace {

constexpr int kMaxEntries = 4; // the File menu holds four recent files

std::string settingKey(int entry) { return "MRU" + std::to_string(entry + 1); }

bool inUse(const QAction* entry) { return entry->isEnabled() && entry->isVisible(); }

// The widest a recent file's caption is shown: a long path keeps its start and
// its file name, with the middle elided, so the File menu keeps its width.
constexpr int kMaxEntryChars = 80;

// An entry shows a file; one moved down without a file stays out of the menu
// rather than showing as a blank, clickable line. The whole path is the entry's
// data (and tip) where its caption is elided.
void showEntry(QAction* entry, const QString& path)
{
    entry->setData(path);
    const QFontMetrics metrics(entry->font());
    entry->setText(metrics.elidedText(path, Qt::ElideMiddle, metrics.averageCharWidth() * kMaxEntryChars));
    entry->setToolTip(path);
    const bool hasFile = !path.trimmed().isEmpty();
    entry->setEnabled(hasFile);
    entry->setVisible(hasFile);
}

int entryCount(const QList<QAction*>& menu, int count) { return std::max(0, std::min<int>(count, menu.size())); }

} // namespace

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void pickPictureFile(QLineEdit* box, const QString& filter)
{
    ui::FileRequest request;
    request.title = QStringLiteral("Open");
    request.filter = filter;
    request.initialDir = lastPath;
    const ui::FileResult picked = ui::openFileDialog(request);
    if (picked.accepted && !picked.path.isEmpty())
        box->setText(picked.path);
}

int nearestPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

int pixelsAtLeast(double twips) { return int(std::ceil(twips / kTwipsPerPixel - 1e-9)); }

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

namespace {

// findChild's order: a level's own children before anything below them, then each
// child's descendants in turn; a name found first stays.
void addWidgetsByName(const QObject* parent, QHash<QString, QWidget*>& found)
{
    const QObjectList& children = parent->children();
    for (QObject* child : children)
        if (child->isWidgetType() && !child->objectName().isEmpty() && !found.contains(child->objectName()))
            found.insert(child->objectName(), static_cast<QWidget*>(child));
    for (QObject* child : children)
        addWidgetsByName(child, found);
}

} // namespace

QHash<QString, QWidget*> widgetsByName(const QObject* parent)
{
    QHash<QString, QWidget*> found;
    addWidgetsByName(parent, found);
    return found;
}

std::optional<QPoint> centeredPosition(QSize screen, QSize form, int mode)
{
    if (mode < 0 || mode > 2)
        return std::nullopt;
    const int left = (screen.width() - form.width()) / 2;
    const int centre = (screen.height() - form.height()) / 2;
    // A quarter screen up or down; pixels are whole, so it rounds to the nearest one.
    const int shift = qRound(screen.height() / 4.0);
    return QPoint(left, centre + (mode - 1) * shift);
}

void CenterForm(QWidget* form, int mode)
{
    if (!form)
        return;
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A form whose layout asks for more than its design size opens that much larger:
    // it is centred at the size it will have.
    const QSize size = form->frameGeometry().size().expandedTo(form->minimumSizeHint());
    if (const auto position = centeredPosition(area.size(), size, mode)) {
        // Never partly off the screen's usable part.
        const QRect usable = screen->availableGeometry();
        QPoint at = area.topLeft() + *position;
        at.setX(std::max(usable.left(), std::min(at.x(), usable.right() + 1 - size.width())));
        at.setY(std::max(usable.top(), std::min(at.y(), usable.bottom() + 1 - size.height())));
        form->move(at);
    }
}

QString recentFile(const QAction* entry)
{
    // An entry that no recent-files routine filled shows its path whole.
    const QVariant path = entry->data();
    return path.isValid() ? path.toString() : entry->text();
}

void LoadMRU(const QList<QAction*>& menu, const QString& section, int count)
{
    const std::string sectionName = section.toStdString();
    for (int i = 0; i < entryCount(menu, count); ++i) {
        const QString path = QString::fromStdString(
            registry::getSetting(registry::kSettingsApp, sectionName, settingKey(i))).trimmed();
        if (!path.isEmpty())
            showEntry(menu[i], path);
    }
}

void SaveMRU(const QList<QAction*>& menu, const QString& section, int count)
{
    const std::string sectionName = section.toStdString();
    for (int i = 0; i < entryCount(menu, count); ++i)
        if (inUse(menu[i]))
            registry::saveSetting(registry::kSettingsApp, sectionName, settingKey(i),
                                  recentFile(menu[i]).trimmed().toStdString());
}

void AddMRU(const QList<QAction*>& menu, const QString& fileName, int count)
{
    const QString name = fileName.trimmed();
    const int entries = entryCount(menu, count);
    if (name.isEmpty() || entries == 0)
        return;
    QStringList captions;
    for (int i = 0; i < entries; ++i)
        captions << recentFile(menu[i]);

    int found = -1;
    for (int i = 0; i < entries && found < 0; ++i)
        if (inUse(menu[i]) && captions[i].toLower() == name.toLower())
            found = i;

    if (found < 0) {
        showEntry(menu[0], name);
        for (int i = 1; i < entries; ++i)
            showEntry(menu[i], captions[i - 1]);
        return;
    }
    showEntry(menu[0], captions[found]);
    int next = 1;
    for (int i = 0; i < entries && next < std::min(entries, kMaxEntries); ++i)
        if (i != found)
            showEntry(menu[next++], captions[i]);
}

} // namespace stratik
