#include "ImageWithin.h"

#include "PdfImage.h"

#include <QImageReader>

QImage readImageWithin(const QString &path, QSize most)
{
    if (path.isEmpty())
        return {};
    if (isPdfFile(path))
        return readPdfPageImage(path, most);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > most.width() || size.height() > most.height()))
        reader.setScaledSize(size.scaled(most, Qt::KeepAspectRatio));
    return reader.read();
}
