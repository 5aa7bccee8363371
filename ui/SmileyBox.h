#pragma once

#include <QWidget>

class QIcon;

// One place of the score board: a 19 x 19 surface that shows the happy smiley (Tag 0) or the
// sad one (Tag 1). The picture's own corners are transparent, so the window shows through.
class SmileyBox final : public QWidget {
    Q_OBJECT

public:
    SmileyBox(QWidget* parent, int tag, const QIcon& picture, const QString& hint);

    int Tag() const { return tag_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int tag_;
    const QIcon& picture_;
};
