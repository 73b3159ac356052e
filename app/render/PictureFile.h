#pragma once
// Picture files named in a log: a path written on Windows reads "\" as a separator.
// Pictures are read no larger than they are shown, so a camera's 8000 x 8000 photo or a
// 20000 x 20000 scan costs what the page shows of it, not its full size in memory.
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace draw {
class DrawingSurface;
}

namespace stratik {

// path with every "\" read as "/".
QString picturePath(const QString& path);

// The picture's height over its width as it is shown (turned as its camera says),
// read from the file's header; nullopt when the file (that exact path) does not
// exist, is not a picture or has no area.
std::optional<double> pictureAspect(const QString& path);

// The picture at path read at most `shown` pixels large (its proportions kept, never
// larger than the file holds, and never more than about 16 million pixels). A null
// image when it cannot be read, with *error saying which picture and why.
QImage readPicture(const QString& path, QSize shown, QString* error = nullptr);

// The pictures of one print job: each file is read once for each size it is drawn at
// (a logo on every page costs one read), and one that cannot be read is reported once.
class PictureCache {
public:
    // As pictureAspect; a file that is there but not a picture is kept in problems().
    std::optional<double> aspect(const QString& path);
    // As readPicture; the reason for a null image is kept in problems().
    QImage picture(const QString& path, QSize shown);
    // Draws the picture at path into the rectangle (surface's current units), read at
    // the size it covers there; false when it cannot be read.
    bool paint(draw::DrawingSurface& surface, const QString& path, double x, double y, double width,
               double height);
    // What could not be read, one line per picture.
    const QStringList& problems() const { return problems_; }

private:
    QHash<QString, std::optional<double>> aspects_;
    QHash<QString, QImage> pictures_;  // by path and size
    qint64 bytes_ = 0;
    QSet<QString> failed_;
    QStringList problems_;
};

} // namespace stratik
