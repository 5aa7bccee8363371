// Plays tones of 0.2 s, 1 s and 3 s, as .wav and .mp3, through the real player into a sound
// server of its own with a null sink, and prints as Markdown how much longer than each sound
// the player blocks.
//
// usage: kq_bench_feedback REPETITIONS

#include "PrivateSoundServer.h"
#include "PulseSoundPlayer.h"
#include "Statistics.h"
#include "ToneFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr double TargetMs = 60;

// The length the player has to play: what the decoder delivers, which for MPEG includes the
// encoder's padding and so is a little longer than what was written.
std::optional<double> DecodedSeconds(const QString& path) {
    SF_INFO info{};
    SoundFile file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file || info.samplerate <= 0 || info.channels <= 0) {
        return std::nullopt;
    }
    std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
    sf_count_t frames = 0;
    sf_count_t read = 0;
    while ((read = sf_readf_float(file.get(), chunk.data(), 4096)) > 0) {
        frames += read;
    }
    return static_cast<double>(frames) / info.samplerate;
}

double BlockedMs(SoundPlayer& player, const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    player.PlaySync(path);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const long repetitions = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (repetitions < 1) {
        std::fprintf(stderr, "usage: %s REPETITIONS\n", argv[0]);
        return 2;
    }

    PrivateSoundServer server;
    QString error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The player connects to whatever PULSE_SERVER names, with its cookie below HOME.
    server.ServeThisProcess();

    const QTemporaryDir dir;
    PulseSoundPlayer player("kopfquiz-bench");
    std::printf("| sound | decoded length (s) | blocked beyond its end, ms, median "
                "(min\xE2\x80\x93max) of %ld |\n",
                repetitions);
    std::printf("|---|---|---|\n");
    double worstMedianMs = 0;
    struct Kind {
        const char* Extension;
        int Format;
    };
    for (const Kind kind : {Kind{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                            Kind{"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}}) {
        for (const double seconds : {0.2, 1.0, 3.0}) {
            const QString path =
                dir.path() + QStringLiteral("/tone-%1.%2").arg(seconds).arg(kind.Extension);
            const std::optional<double> decoded =
                WriteTone(QFile::encodeName(path).toStdString(), kind.Format, seconds)
                    ? DecodedSeconds(path)
                    : std::nullopt;
            if (!decoded) {
                std::fprintf(stderr, "cannot write and read back %s\n", qPrintable(path));
                return 1;
            }
            // Taken out of the optional at once: GCC 12 at -O3 loses track of the check above
            // and warns, falsely, that the value may be used uninitialized further down.
            const double length = *decoded;
            const std::string file = QFile::encodeName(path).toStdString();
            // The first play pays for loading the decoder and for the first connection.
            BlockedMs(player, file);
            std::vector<double> excess;
            for (long repetition = 0; repetition < repetitions; ++repetition) {
                excess.push_back(BlockedMs(player, file) - length * 1000.0);
            }
            const Summary summary = Summarise(excess);
            worstMedianMs = std::max(worstMedianMs, summary.Median);
            std::printf("| %.1f s .%s | %.3f | %s |\n", seconds, kind.Extension, length,
                        MedianAndRange(summary, 1).c_str());
            std::fflush(stdout);
        }
    }
    std::printf("\nTarget, every median at most %.0f ms beyond the sound's end: %s\n", TargetMs,
                worstMedianMs <= TargetMs ? "held" : "**missed**");
    return 0;
}
