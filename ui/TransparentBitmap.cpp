#include "TransparentBitmap.h"

#include <QBitmap>
#include <QImage>

QPixmap LoadTransparentBitmap(const QString& resourcePath) {
    const QImage image(resourcePath);
    if (image.isNull()) {
        return {};
    }
    const QRgb background = image.pixel(0, image.height() - 1);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(background, Qt::MaskInColor)));
    return pixmap;
}
