#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

// Notices the end of the first frame in which a line edit of a window is painted showing a
// given text. A frame is the window's handling of one update request: every widget that
// changed is painted into the backing store and the store is flushed to the screen, so the
// frame's end is when the learner can see the change. A paint outside such a frame (an expose)
// ends the measurement as soon as the field has painted.
class FramePaintProbe final : public QObject {
    Q_OBJECT

public:
    FramePaintProbe(QWidget& window, QLineEdit& field);
    ~FramePaintProbe() override;
    FramePaintProbe(const FramePaintProbe&) = delete;
    FramePaintProbe& operator=(const FramePaintProbe&) = delete;

    // Starts waiting for the field to be painted showing text; the clock starts now.
    void Arm(const QString& text);
    bool Done() const { return done_; }
    // Milliseconds from Arm to the end of the frame; valid once Done.
    double ElapsedMs() const { return elapsedMs_; }

signals:
    void Finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Finish();

    QWidget& window_;
    QLineEdit& field_;
    QString expected_;
    QElapsedTimer clock_;
    bool armed_ = false;
    bool done_ = false;
    bool inFrame_ = false;
    bool paintedInFrame_ = false;
    double elapsedMs_ = 0;
};
