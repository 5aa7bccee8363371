#include "DensePicture.h"

#include "TransparentBitmap.h"

#include <QIconEngine>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QVersionNumber>

#include <array>
#include <utility>

namespace {

// The ratios the pictures are drawn for besides 1x, with the suffix their file names carry.
constexpr std::array<std::pair<qreal, const char*>, 4> Densities = {
    {{1.25, "1.25"}, {1.5, "1.5"}, {2.0, "2"}, {3.0, "3"}}};

// The size QIconEngine::scaledPixmap() is asked for, in logical pixels: Qt 6.8 passes it so, as
// QIcon::pixmap() was asked; older Qt passed it in device pixels, multiplied by the scale. The
// Qt loaded decides, not the one the program was built with.
QSize LogicalSize(const QSize& asked, qreal scale) {
    static const bool askedInLogicalPixels = QLibraryInfo::version() >= QVersionNumber(6, 8);
    return askedInLogicalPixels ? asked : (QSizeF(asked) / scale).toSize();
}

// Decodes the 1x bitmap when the picture is first asked for, and the denser pictures only when
// something is painted denser than 1x: most screens never need them, and a picture that is
// hidden at start (the score board's) is not decoded before the first frame.
class DensePictureEngine final : public QIconEngine {
public:
    explicit DensePictureEngine(const QString& resourcePath) : name_(resourcePath.mid(2)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        For(painter->device()->devicePixelRatio())
            .paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Plain().pixmap(size, 1.0, mode, state);
    }

    // The icon is asked in logical pixels, as its caller asked us.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return For(scale).pixmap(LogicalSize(size, scale), scale, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Plain().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Plain().availableSizes(mode, state);
    }

    QString key() const override { return QStringLiteral("DensePicture"); }
    QIconEngine* clone() const override { return new DensePictureEngine(*this); }

private:
    // The 1x bitmap, ":/NAME".
    const QIcon& Plain() {
        if (!plainLoaded_) {
            plainLoaded_ = true;
            picture_.addPixmap(LoadTransparentBitmap(QStringLiteral(":/") + name_));
        }
        return picture_;
    }

    // ":/NAME" has its denser pictures as ":/dense/NAME@<ratio>x.png".
    const QIcon& For(qreal ratio) {
        Plain();
        if (ratio > 1 && !denseLoaded_) {
            denseLoaded_ = true;
            for (const auto& [denseRatio, suffix] : Densities) {
                QImageReader reader(
                    QStringLiteral(":/dense/%1@%2x.png").arg(name_, QLatin1String(suffix)), "png");
                reader.setAutoDetectImageFormat(false);
                QPixmap dense = QPixmap::fromImage(reader.read());
                if (!dense.isNull()) {
                    dense.setDevicePixelRatio(denseRatio);
                    picture_.addPixmap(dense);
                }
            }
        }
        return picture_;
    }

    QString name_;
    QIcon picture_;
    bool plainLoaded_ = false;
    bool denseLoaded_ = false;
};

} // namespace

QIcon LoadDensePicture(const QString& resourcePath) {
    return QIcon(new DensePictureEngine(resourcePath));
}
