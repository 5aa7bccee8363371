#include "DensePicture.h"

#include "TransparentBitmap.h"

#include <QImageReader>
#include <QPixmap>

#include <array>
#include <utility>

namespace {

// The ratios the pictures are drawn for besides 1x, with the suffix their file names carry.
constexpr std::array<std::pair<qreal, const char*>, 3> Densities = {
    {{1.25, "1.25"}, {1.5, "1.5"}, {2.0, "2"}}};

} // namespace

QIcon LoadDensePicture(const QString& resourcePath) {
    QIcon picture(LoadTransparentBitmap(resourcePath));
    // ":/NAME" has its denser pictures as ":/dense/NAME@<ratio>x.png".
    const QString name = resourcePath.mid(2);
    for (const auto& [ratio, suffix] : Densities) {
        QImageReader reader(QStringLiteral(":/dense/%1@%2x.png").arg(name, QLatin1String(suffix)),
                            "png");
        reader.setAutoDetectImageFormat(false);
        QPixmap pixmap = QPixmap::fromImage(reader.read());
        if (!pixmap.isNull()) {
            pixmap.setDevicePixelRatio(ratio);
            picture.addPixmap(pixmap);
        }
    }
    return picture;
}
