#include "resources/ImageFile.h"

#include <QFileInfo>
#include <QImageReader>

QImage ReadImageFile(const QString &path)
{
    const QByteArray format = QFileInfo(path).suffix().toLatin1().toLower();
    if (format.isEmpty())
        return QImage(path);
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
