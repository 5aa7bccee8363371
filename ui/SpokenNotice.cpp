#include "SpokenNotice.h"

#include <QAccessibleWidget>
#include <QtGlobal>

namespace {

QAccessibleInterface* SpokenNoticeAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("SpokenNotice") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
    QAccessible::installFactory(SpokenNoticeAccessible);
    // A single pixel in the window's margin: it takes no room from a control and no click that
    // a control should have.
    setGeometry(0, 0, 1, 1);
    // Until the first announcement a screen reader exploring the window finds it by what it is
    // for.
    setAccessibleName(QStringLiteral("Bewertung"));
    hide();
}

void SpokenNotice::Tell(const QString& words) {
    told_ << words;
    AnnounceLater();
}

void SpokenNotice::TellExercise(const QString& words) {
    exercise_ = words;
    AnnounceLater();
}

void SpokenNotice::AnnounceLater() {
    if (!announcing_) {
        announcing_ = true;
        QMetaObject::invokeMethod(this, &SpokenNotice::Announce, Qt::QueuedConnection);
    }
}

void SpokenNotice::Announce() {
    announcing_ = false;
    if (!exercise_.isEmpty()) {
        told_ << exercise_;
    }
    const QString sentence = told_.join(QStringLiteral(". "));
    told_.clear();
    exercise_.clear();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(this, sentence);
    QAccessible::updateAccessibility(&announcement);
#else
    // Hidden and shown again with the sentence as its name, so that even the same sentence
    // twice in a row is a new showing.
    hide();
    setAccessibleName(sentence);
    show();
#endif
    emit Announced(sentence);
}
