#include "render/PictureFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace stratik {

std::optional<PictureFile> loadPicture(const QString& storedPath)
{
    QString path = storedPath;
    path.replace(u'\\', u'/');
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return PictureFile{path, double(size.height()) / size.width()};
}

} // namespace stratik
