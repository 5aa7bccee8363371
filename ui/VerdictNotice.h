#pragma once

#include <QWidget>

// What a screen reader hears of a verdict: an object of notification role whose showing is
// spoken, shown anew for every verdict, with the score board on or off. It draws nothing.
class VerdictNotice final : public QWidget {
    Q_OBJECT

public:
    explicit VerdictNotice(QWidget* parent);

    // Hidden and shown again with the words as its name, so that even the same verdict twice
    // in a row is a new showing.
    void Announce(const QString& words);
};
