#include "render/PictureFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace stratik {

QString picturePath(const QString& path)
{
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

std::optional<double> pictureAspect(const QString& path)
{
    const QString local = picturePath(path);
    if (!QFileInfo(local).isFile())
        return std::nullopt;
    const QSize size = QImageReader(local).size();
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return double(size.height()) / double(size.width());
}

} // namespace stratik
