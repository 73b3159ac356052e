#pragma once
// Naming and placing the controls of forms, placing forms on the screen and the
// recent-files list of the File menu.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QAction;
class QLineEdit;
class QWidget;

namespace stratik {

// Form positions and sizes are given in twips, 15 to a screen pixel.
inline constexpr int kTwipsPerPixel = 15;
// twips in whole pixels, the fraction dropped.
inline int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
inline int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
// A rectangle given in twips, in pixels (each edge and size as twipsToPixels).
QRect twipsRect(int left, int top, int width, int height);
// The nearest whole number of pixels to twips.
int nearestPixels(double twips);
// The fewest whole pixels that hold twips: a size rounded down would fall below a minimum.
int pixelsAtLeast(double twips);

// The objectName of element index of the control array name: "name(index)".
QString indexed(const char* name, int index);

// The named widgets inside parent by objectName, each name giving the widget that
// findChild finds for it: one walk for many look-ups (each findChild walks the tree).
QHash<QString, QWidget*> widgetsByName(const QObject* parent);

// A new control T in parent whose objectName is name.
template <class T>
T* make(QWidget* parent, const QString& name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    return w;
}

// The same with its text (a label's or a button's caption).
template <class T>
T* make(QWidget* parent, const QString& name, const QString& caption)
{
    auto* w = make<T>(parent, name);
    w->setText(caption);
    return w;
}

// Asks for a picture file ("Open", starting in lastPath, filter as the file
// dialog takes it) and puts the chosen path into box; a cancel leaves box alone.
void pickPictureFile(QLineEdit* box, const QString& filter);

// Top-left corner for a form of size form on a screen of size screen: centred
// across; down, centred (mode 1), a quarter screen higher (mode 0) or lower
// (mode 2). No position for any other mode.
std::optional<QPoint> centeredPosition(QSize screen, QSize form, int mode = 1);

// Moves form to centeredPosition on its screen; other modes leave it where it is.
void CenterForm(QWidget* form, int mode = 1);

// Recent files: entry i (0 = most recent) of menu is stored under the key "MRU"
// followed by i + 1 in section of the application "Quarne Software". An entry is in
// use when it is enabled and visible.

// The path of a recent-files entry (its caption may be elided); "" for none.
QString recentFile(const QAction* entry);

// Shows each of the first count entries whose key holds a path; the others keep their state.
void LoadMRU(const QList<QAction*>& menu, const QString& section, int count);

// Stores the path of each entry in use among the first count; other keys are left alone.
void SaveMRU(const QList<QAction*>& menu, const QString& section, int count);

// Puts fileName at the top of the first count entries: an entry in use with the
// same path (ignoring case) moves up keeping its own spelling, else every entry
// moves down and the last drops out. Blank names change nothing.
void AddMRU(const QList<QAction*>& menu, const QString& fileName, int count);

} // namespace stratik
