#pragma once

#include "FileDescriptor.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

class MonitorRecording;
class PrivateSoundServer;

// What the tests of the real player share: tones to play, what a recording of the monitor
// holds, the player in a process of its own, and the stop pipe.

constexpr double ToneHz = 440.0;
constexpr float ToneAmplitude = 0.5f;

// Writes a sine tone with libsndfile, as .wav (16-bit PCM) or as MPEG layer III.
bool WriteTone(const QString& path, bool mpeg, int rate, int channels, double seconds);

// What a recording holds between its first and its last loud sample.
struct Heard {
    double seconds = 0;
    double rms = 0;
    double hz = 0;
    // The tone's periods, counted; unlike the rest not changed by a gap in the sound.
    int cycles = 0;
};

Heard Analyse(const QList<float>& samples, int rate);

// The stretches of a recording in which every 10 ms block holds a loud sample: one for each
// sound played whole, more when a sound broke up. Each is its start and its length in seconds.
struct Stretch {
    double start = 0;
    double seconds = 0;
};
QList<Stretch> LoudStretches(const QList<float>& samples, int rate);

// Stops a recording once it holds the whole of a sound that was played to its end, and returns
// every sample. The recorder runs a little behind the sink: it has caught up when quiet has
// followed the last loud sample for a while.
QList<float> StopAfterTheSound(MonitorRecording& recording);

// Whether a recording holds the tone WriteTone writes, at its length; otherwise says why.
bool HeardTheTone(const Heard& heard, double seconds, QString& why);

struct ChildRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    qint64 elapsedMs = 0;
};

// One of the test helpers beside the test, so that what the player writes to the terminal can be
// caught.
ChildRun RunHelper(const QString& name, const QStringList& arguments,
                   const QProcessEnvironment& environment);

// The indices under which the server lists the clients of that name.
QList<int> ClientsNamed(const PrivateSoundServer& server, const QString& name);
// The same for the playback streams that clients of that name have open.
QList<int> StreamsNamed(const PrivateSoundServer& server, const QString& name);

using Clock = std::chrono::steady_clock;

qint64 MillisecondsBetween(Clock::time_point from, Clock::time_point to);

// A pipe whose reading end the player watches; writing a byte is what a termination signal
// does to the program's own socket.
class StopPipe {
public:
    StopPipe();

    bool IsOpen() const { return readEnd_.IsOpen(); }
    int ReadEnd() const { return readEnd_.Get(); }
    void Signal() const;

private:
    FileDescriptor readEnd_;
    FileDescriptor writeEnd_;
};
