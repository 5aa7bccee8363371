#include "ProgramIcon.h"

#include <QDir>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <utility>
#include <vector>

namespace {

// One picture of the icon: where it is, in which format, and its size.
struct IconPicture {
    QString Path;
    QByteArray Format;
    int Index = 0;
    QSize Size;
};

// Told the format and not to guess, Qt reads with the one decoder for it; otherwise it loads
// every image-format plugin to ask.
void ReadAs(QImageReader& reader, const QByteArray& format) {
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
}

std::vector<IconPicture> ListPictures() {
    std::vector<IconPicture> pictures;
    const QString iconFile = QStringLiteral(":/MAINICON");
    QImageReader ico(iconFile);
    ReadAs(ico, "ico");
    for (int index = 0; index < ico.imageCount() && ico.jumpToImage(index); ++index) {
        pictures.push_back({iconFile, "ico", index, ico.size()});
    }
    // The sizes between, for a title bar on a denser screen. Picked by their names' start: a
    // name filter would bring in the regular-expression engine for this alone.
    for (const auto& [path, prefix] :
         {std::pair(QStringLiteral(":/icons"), QString()),
          std::pair(QStringLiteral(":/dense"), QStringLiteral("kopfquiz-"))}) {
        const QDir folder(path);
        for (const QString& name : folder.entryList(QDir::Files)) {
            if (name.startsWith(prefix)) {
                QImageReader png(folder.filePath(name));
                ReadAs(png, "png");
                pictures.push_back({png.fileName(), "png", 0, png.size()});
            }
        }
    }
    return pictures;
}

class ProgramIconEngine final : public QIconEngine {
public:
    ProgramIconEngine() : pictures_(ListPictures()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // The picture drawn for the size, else the smallest larger one scaled down, else the largest.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const IconPicture* chosen = Choose(size);
        if (chosen == nullptr) {
            return {};
        }
        QImageReader reader(chosen->Path);
        ReadAs(reader, chosen->Format);
        reader.jumpToImage(chosen->Index);
        QPixmap picture = QPixmap::fromImage(reader.read());
        if (!picture.isNull() && picture.size() != size && chosen->Size.width() > size.width()) {
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const IconPicture* chosen = Choose(size);
        return chosen == nullptr ? QSize() : chosen->Size.boundedTo(size);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const IconPicture& picture : pictures_) {
            sizes.append(picture.Size);
        }
        return sizes;
    }

    bool isNull() override { return pictures_.empty(); }
    QString key() const override { return QStringLiteral("ProgramIcon"); }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

private:
    const IconPicture* Choose(const QSize& size) const {
        const IconPicture* smallestCovering = nullptr;
        const IconPicture* largest = nullptr;
        for (const IconPicture& picture : pictures_) {
            const int width = picture.Size.width();
            if (width >= size.width() &&
                (smallestCovering == nullptr || width < smallestCovering->Size.width())) {
                smallestCovering = &picture;
            }
            if (largest == nullptr || width > largest->Size.width()) {
                largest = &picture;
            }
        }
        return smallestCovering != nullptr ? smallestCovering : largest;
    }

    std::vector<IconPicture> pictures_;
};

} // namespace

QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}
