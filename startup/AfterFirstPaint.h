#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

// Runs an action once, after the window's first frame has been painted and handed to the window
// system: work that helps later (loading the sound player) then never holds up the first sight
// of the window.
class AfterFirstPaint final : public QObject {
    Q_OBJECT

public:
    AfterFirstPaint(QWidget& window, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<void()> action_;
};
