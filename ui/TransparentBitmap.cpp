#include "TransparentBitmap.h"

#include <QBitmap>
#include <QImage>
#include <QImageReader>

QPixmap LoadTransparentBitmap(const QString& resourcePath) {
    // Told the format and not to guess, Qt decodes with its built-in reader; otherwise it loads
    // every image-format plugin to ask whether it knows the data.
    QImageReader reader(resourcePath, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    const QRgb background = image.pixel(0, image.height() - 1);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(background, Qt::MaskInColor)));
    return pixmap;
}
