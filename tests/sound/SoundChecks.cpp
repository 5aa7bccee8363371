/*
 * Writes test tones, measures what a monitor recording caught, and runs helper processes for the
 * player tests. WriteTone makes the sine file a test plays. StopAfterTheSound ends the recording,
 * Analyse or LoudStretches measure its samples, and HeardTheTone checks the result against the
 * tone's length, level and pitch. Every loudness test uses SoundThreshold, so a sample is sound
 * only when its magnitude exceeds 0.1. ClientsNamed and StreamsNamed parse the server's text
 * listings, and StopPipe wraps a pipe that a test writes to.
 */
#include "SoundChecks.h"

#include "PrivateSoundServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtCore/qtestsupport_core.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <numbers>
#include <sndfile.h>
#include <unistd.h>
#include <vector>

namespace {

// Louder than any rounding noise, well below the tone's peaks.
constexpr float SoundThreshold = 0.1f;
// Quiet after a sound for this long means the recording holds all of it.
constexpr int QuietAfterSoundMs = 200;
// How long a recording may take to catch up on a busy machine.
constexpr int CatchUpMs = 10000;

// The indices of the entries in one of the server's lists whose application has that name.
QList<int> ListedWithName(const PrivateSoundServer& server, const QString& list,
                          const QString& name) {
    QByteArray listing;
    QList<int> indices;
    // A failed control command gives the same empty list as no match, so callers cannot tell the
    // two apart.
    if (!server.Control({"list", list}, &listing)) {
        return indices;
    }
    // Each entry's block starts with a heading such as "Client #N" and holds its properties.
    const QString text = QString::fromUtf8(listing);
    const QRegularExpression start(QStringLiteral("^[A-Z][A-Za-z ]* #(\\d+)"),
                                   QRegularExpression::MultilineOption);
    const QString property = QString("application.name = \"%1\"").arg(name);
    auto match = start.globalMatch(text);
    // The first pass records each heading's index and offset. The second pass cuts the text
    // between headings, so a property counts only for its own block.
    QList<std::pair<int, qsizetype>> blocks;
    while (match.hasNext()) {
        const auto found = match.next();
        blocks.append({found.captured(1).toInt(), found.capturedStart()});
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // The last block runs to the end of the listing.
        const qsizetype end = i + 1 < blocks.size() ? blocks[i + 1].second : text.size();
        if (text.mid(blocks[i].second, end - blocks[i].second).contains(property)) {
            indices.append(blocks[i].first);
        }
    }
    return indices;
}

} // namespace

bool WriteTone(const QString& path, bool mpeg, int rate, int channels, double seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format =
        mpeg ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    // Frames are rounded, e.g. 44100 Hz for 0.6 s gives 26460 frames.
    const auto frames = static_cast<sf_count_t>(std::lround(rate * seconds));
    // Samples are interleaved as frame * channels + channel, with the same value in every channel.
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (sf_count_t frame = 0; frame < frames; ++frame) {
        const auto value =
            static_cast<float>(ToneAmplitude * std::sin(2.0 * std::numbers::pi * ToneHz *
                                                        static_cast<double>(frame) / rate));
        for (int channel = 0; channel < channels; ++channel) {
            samples[static_cast<size_t>(frame * channels + channel)] = value;
        }
    }
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    // The file is closed whatever was written; the result is false on a short write or a failed
    // close.
    return sf_close(file) == 0 && written == frames;
}

Heard Analyse(const QList<float>& samples, int rate) {
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > SoundThreshold) {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    Heard heard;
    // With no loud sample, or only one, every field stays zero, and HeardTheTone then fails any
    // positive length.
    if (first < 0 || last <= first) {
        return heard;
    }
    double energy = 0;
    int rises = 0;
    for (qsizetype i = first; i <= last; ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
        // Each upward zero crossing marks one period, e.g. a 0.6 s tone at 440 Hz gives about 264
        // rises, and 264 / 0.6 = 440 Hz.
        if (i > first && samples[i - 1] < 0 && samples[i] >= 0) {
            ++rises;
        }
    }
    const auto length = static_cast<double>(last - first + 1);
    heard.seconds = length / rate;
    // The span includes any quiet gap inside the sound, so a gap lowers rms and hz but not cycles.
    heard.rms = std::sqrt(energy / length);
    heard.hz = rises / heard.seconds;
    heard.cycles = rises;
    return heard;
}

QList<Stretch> LoudStretches(const QList<float>& samples, int rate) {
    // Each block is 10 ms, e.g. 441 samples at 44100 Hz. The loop ignores a trailing partial
    // block.
    const qsizetype block = rate / 100;
    QList<Stretch> stretches;
    bool inStretch = false;
    for (qsizetype start = 0; start + block <= samples.size(); start += block) {
        const bool loud =
            std::any_of(samples.begin() + start, samples.begin() + start + block,
                        [](float sample) { return std::fabs(sample) > SoundThreshold; });
        if (loud && !inStretch) {
            // A stretch opens at its first loud block's time, and each further loud block adds 10
            // ms, so lengths are whole multiples of a block.
            stretches.append({static_cast<double>(start) / rate, 0});
        }
        if (loud) {
            stretches.last().seconds += static_cast<double>(block) / rate;
        }
        inStretch = loud;
    }
    return stretches;
}

QList<float> StopAfterTheSound(MonitorRecording& recording) {
    // This is 200 ms counted in samples at the recording's rate.
    const qsizetype quietSamples = qsizetype(MonitorRecording::Rate) * QuietAfterSoundMs / 1000;
    const bool caughtUp = QTest::qWaitFor(
        [&] {
            const QList<float> samples = recording.Samples();
            qsizetype end = samples.size();
            // Each poll trims the trailing quiet to find the last loud sample. It succeeds only
            // when there is sound and at least quietSamples of quiet after it.
            while (end > 0 && std::fabs(samples[end - 1]) <= SoundThreshold) {
                --end;
            }
            return end > 0 && samples.size() - end >= quietSamples;
        },
        CatchUpMs);
    // On a timeout the recording is still stopped, so the caller's own checks report what is
    // missing.
    if (!caughtUp) {
        qWarning("the recording held no sound followed by quiet");
    }
    return recording.Stop();
}

bool HeardTheTone(const Heard& heard, double seconds, QString& why) {
    // The first failed check sets why. Length must be within 10%. Rms must exceed 80% of a sine's
    // amplitude / √2, about 0.283 for 0.5. Pitch must lie within 3%, 426.8 to 453.2 Hz.
    if (std::fabs(heard.seconds - seconds) > 0.1 * seconds) {
        why = QString("heard %1 s of sound").arg(heard.seconds);
    } else if (heard.rms <= 0.8 * ToneAmplitude / std::sqrt(2.0)) {
        why = QString("heard level %1").arg(heard.rms);
    } else if (std::fabs(heard.hz - ToneHz) > 0.03 * ToneHz) {
        why = QString("heard %1 Hz").arg(heard.hz);
    } else {
        return true;
    }
    return false;
}

ChildRun RunHelper(const QString& name, const QStringList& arguments,
                   const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    // The helper is looked up beside the test executable.
    child.start(QCoreApplication::applicationDirPath() + "/" + name, arguments);
    ChildRun run;
    // Only a guard against a player that hangs; the tests say what they expect of the time.
    run.finished = child.waitForFinished(30000);
    run.elapsedMs = clock.elapsed();
    // A child that outlived 30 s is killed and reaped before its output is read. A crash or kill
    // gives exitCode -1.
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = child.readAllStandardOutput();
    run.errors = child.readAllStandardError();
    return run;
}

QList<int> ClientsNamed(const PrivateSoundServer& server, const QString& name) {
    return ListedWithName(server, "clients", name);
}

QList<int> StreamsNamed(const PrivateSoundServer& server, const QString& name) {
    return ListedWithName(server, "sink-inputs", name);
}

qint64 MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

StopPipe::StopPipe() {
    int ends[2];
    // O_CLOEXEC keeps both ends out of child processes. If pipe2 fails, both descriptors stay
    // unset and IsOpen is false.
    if (::pipe2(ends, O_CLOEXEC) == 0) {
        readEnd_ = FileDescriptor(ends[0]);
        writeEnd_ = FileDescriptor(ends[1]);
    }
}

void StopPipe::Signal() const {
    const char byte = 1;
    // One byte is enough to make the read end readable; the write's result is not checked.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd_.Get(), &byte, 1);
}
