#pragma once

#include <QStringList>
#include <QWidget>

// What a screen reader is told without being asked: a verdict, a setting that moved, a sign
// chosen, the name of a menu that opens, and the exercise that comes up. A screen reader cuts off
// what it is saying for each new announcement, so whatever is told in one turn of the event loop is
// said as one sentence, the exercise last: "richtig. 4 plus 5". A feedback sound lets the loop turn
// while it plays, so the verdict is heard during the sound and the next exercise after it.
//
// With Qt 6.4 the sentence is the name of an object of notification role that shows anew,
// which Orca speaks; from Qt 6.8 on it is the toolkit's own announcement. It draws nothing.
class SpokenNotice final : public QWidget {
    Q_OBJECT

public:
    explicit SpokenNotice(QWidget* parent);

    // Said in this turn's sentence, after what was told before.
    void Tell(const QString& words);
    // The exercise now on screen, said last; only the last one told in a turn counts.
    void TellExercise(const QString& words);

signals:
    // The sentence was handed to the screen reader.
    void Announced(const QString& sentence);

private:
    void AnnounceLater();
    void Announce();

    QStringList told_;
    QString exercise_;
    bool announcing_ = false;
};
