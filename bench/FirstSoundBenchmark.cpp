// Times what a learner hears: from the Enter key that answers an exercise to the first sample
// of the feedback sound at the sound server's sink. The real program runs from a copy of its
// folder, with a tone as its only correct and incorrect sound, on the X server named by
// $DISPLAY and a private PulseAudio daemon with a null sink whose monitor this process records.
// After every answer the same file is played once more, plainly, with the simple API from this
// process, as the floor. Prints the figures as Markdown.
//
// usage: kq_bench_first_sound STARTS LATER_ANSWERS PROGRAM TITLE

#include "ChildProgram.h"
#include "FakeKeyboard.h"
#include "MapWatch.h"
#include "PrivateSoundServer.h"
#include "ProgramFolder.h"
#include "SinkRecorder.h"
#include "Statistics.h"
#include "ToneFile.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double ToneSeconds = 0.3;
// The learner's first answer comes about a second after the exercise appears.
constexpr auto FirstAnswerAfterPaint = 1s;
// Between a digit and the Enter after it, as a quick learner types.
constexpr auto DigitToEnter = 100ms;
// After a sound's end: the window takes input again 0.1 s later; the rest keeps one sound's
// tail well apart from the next sound's start in the recording.
constexpr auto QuietAfterSound = 500ms;
constexpr auto SoundSearch = 2s;
constexpr auto MapTimeout = 30s;
constexpr auto FocusTimeout = 5s;
constexpr auto CloseTimeout = 10s;
// The player's own buffer: the server keeps about this much queued ahead of playback.
constexpr pa_usec_t PlayerBufferUsec = 400'000;
constexpr double MaxFloorRatio = 1.2;
constexpr double MaxMedianMs = 30;
constexpr uint32_t KeysymOne = '1';
constexpr uint32_t KeysymReturn = 0xff0d;

enum class Kind { FirstAnswer, LaterAnswer, PlainPlay };

// A moment from which the next sound at the sink is timed.
struct Cue {
    Kind What;
    long Start = 0;
    Clock::time_point At;
};

struct StreamRelease {
    void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};

// The least a play can cost: decode the file with libsndfile, open a stream with the player's
// buffer, write everything, wait until it has been played.
bool PlayPlainly(const std::string& path, const std::string& server, std::string& error) {
    SF_INFO info{};
    const SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file || info.channels <= 0 || info.frames <= 0) {
        error = "cannot read the tone back";
        return false;
    }
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t frames = sf_readf_float(file.get(), samples.data(), info.frames);
    pa_sample_spec format{};
    format.format = PA_SAMPLE_FLOAT32NE;
    format.rate = static_cast<uint32_t>(info.samplerate);
    format.channels = static_cast<uint8_t>(info.channels);
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(PlayerBufferUsec, &format));
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    int code = 0;
    const std::unique_ptr<pa_simple, StreamRelease> stream(
        pa_simple_new(server.c_str(), "kq-bench-plain", PA_STREAM_PLAYBACK, nullptr, "plain play",
                      &format, nullptr, &buffer, &code));
    if (!stream ||
        pa_simple_write(stream.get(), samples.data(),
                        static_cast<size_t>(frames * info.channels) * sizeof(float), &code) < 0 ||
        pa_simple_drain(stream.get(), &code) < 0) {
        error = std::string("the plain play failed: ") + pa_strerror(code);
        return false;
    }
    return true;
}

class Session {
public:
    Session(MapWatch& watch, FakeKeyboard& keyboard, const ProgramFolder& folder, std::string title,
            const PrivateSoundServer& server)
        : watch_(watch), keyboard_(keyboard), folder_(folder), title_(std::move(title)),
          server_(server) {}

    // One start of the program: the first answer a second after the first frame, then the
    // later ones, each followed by a plain play.
    bool Run(long start, long laterAnswers, std::vector<Cue>& cues, std::string& error) {
        PrivateSession session;
        if (!session.IsValid()) {
            error = "cannot create a temporary home";
            return false;
        }
        session.UseSoundServer(server_);
        ChildProcess child;
        watch_.Forget();
        if (!child.Start(folder_.Program(), RunEnvironment(session))) {
            error = "cannot start " + folder_.Program();
            return false;
        }
        const auto running = [&child] {
            return child.Running();
        };
        const std::optional<MapWatch::Mapped> mapped =
            watch_.WaitForMap(title_, MapTimeout, running);
        const std::optional<Clock::time_point> painted =
            mapped ? watch_.WaitForPaint(mapped->Window, MapTimeout, running) : std::nullopt;
        if (!painted) {
            error = "the program's window was never shown";
            return false;
        }
        watch_.Focus(mapped->Window);
        const Clock::time_point focusDeadline = Clock::now() + FocusTimeout;
        while (!watch_.HasFocus(mapped->Window)) {
            if (Clock::now() > focusDeadline) {
                error = "the program's window did not take the focus";
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        std::this_thread::sleep_until(*painted + FirstAnswerAfterPaint);
        for (long answer = 0; answer <= laterAnswers; ++answer) {
            if (!child.Running()) {
                error = "the program ended by itself";
                return false;
            }
            if (!Answer(start, answer == 0 ? Kind::FirstAnswer : Kind::LaterAnswer, cues, error)) {
                return false;
            }
        }
        watch_.RequestClose(mapped->Window);
        if (child.WaitForExit(CloseTimeout) != 0) {
            error = "the program did not close cleanly when asked to";
            return false;
        }
        return true;
    }

private:
    bool Answer(long start, Kind kind, std::vector<Cue>& cues, std::string& error) {
        const auto toneLength = std::chrono::duration<double>(ToneSeconds);
        if (!keyboard_.Tap(KeysymOne)) {
            error = "no key of the X server's layout types 1";
            return false;
        }
        std::this_thread::sleep_for(DigitToEnter);
        const std::optional<Clock::time_point> enter = keyboard_.Tap(KeysymReturn);
        if (!enter) {
            error = "no key of the X server's layout is Return";
            return false;
        }
        cues.push_back({kind, start, *enter});
        std::this_thread::sleep_for(toneLength + QuietAfterSound);
        const Clock::time_point plainStart = Clock::now();
        if (!PlayPlainly(folder_.Tone(), server_.Address().toStdString(), error)) {
            return false;
        }
        cues.push_back({Kind::PlainPlay, start, plainStart});
        std::this_thread::sleep_for(QuietAfterSound);
        return true;
    }

    MapWatch& watch_;
    FakeKeyboard& keyboard_;
    const ProgramFolder& folder_;
    std::string title_;
    const PrivateSoundServer& server_;
};

const char* Verdict(bool held) {
    return held ? "held" : "**missed**";
}

void PrintRow(const char* name, const std::vector<double>& samples) {
    const Summary summary = Summarise(samples);
    std::printf("| %s | %zu | %s | %s | %s | %s |\n", name, samples.size(),
                Format(summary.Median, 1).c_str(), Format(summary.P95, 1).c_str(),
                Format(summary.Max, 1).c_str(), Format(summary.Min, 1).c_str());
}

// The ratio is the target; the difference says the same without being blown up by a floor of a
// few milliseconds, which a recording can place only to about a millisecond or two.
void PrintTargets(const char* name, double medianMs, double floorMs) {
    const std::string ratio = floorMs > 0 ? Format(medianMs / floorMs, 2) + " \xC3\x97, " : "";
    std::printf("- %s, median at most %.1f \xC3\x97 the plain play's: %s (%s%+.1f ms)\n", name,
                MaxFloorRatio, Verdict(medianMs <= MaxFloorRatio * floorMs), ratio.c_str(),
                medianMs - floorMs);
    std::printf("- %s, median at most %.0f ms: %s (%.1f ms)\n", name, MaxMedianMs,
                Verdict(medianMs <= MaxMedianMs), medianMs);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const long starts = argc == 5 ? std::strtol(argv[1], nullptr, 10) : 0;
    const long laterAnswers = argc == 5 ? std::strtol(argv[2], nullptr, 10) : -1;
    if (starts < 1 || laterAnswers < 0) {
        std::fprintf(stderr, "usage: %s STARTS LATER_ANSWERS PROGRAM TITLE\n", argv[0]);
        return 2;
    }

    PrivateSoundServer server;
    QString serverError;
    if (!server.Start(serverError)) {
        std::fprintf(stderr, "%s\n", qPrintable(serverError));
        return 1;
    }
    const std::string address = server.Address().toStdString();
    std::string error;
    SinkRecorder recorder;
    ProgramFolder folder;
    MapWatch watch;
    FakeKeyboard keyboard;
    if (!watch.Connected() || !watch.SeesPaint() || !keyboard.Connected()) {
        std::fprintf(stderr, "cannot watch and type on the X server of DISPLAY\n");
        return 1;
    }
    if (!recorder.Start(address, server.MonitorSource().toStdString(), error) ||
        !folder.Fill(argv[3], ToneSeconds, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // The later answers are spread over the starts, the first starts taking any remainder.
    Session session(watch, keyboard, folder, argv[4], server);
    std::vector<Cue> cues;
    for (long start = 0; start < starts; ++start) {
        const long answers = laterAnswers / starts + (start < laterAnswers % starts ? 1 : 0);
        if (!session.Run(start, answers, cues, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    recorder.Stop();
    if (!recorder.Failure().empty()) {
        std::fprintf(stderr, "%s\n", recorder.Failure().c_str());
        return 1;
    }

    std::vector<double> first;
    std::vector<double> later;
    std::vector<double> plain;
    std::vector<std::string> runs(static_cast<size_t>(starts));
    for (const Cue& cue : cues) {
        const std::optional<Clock::time_point> sound =
            recorder.FirstSoundAfter(cue.At, SoundSearch);
        if (!sound) {
            std::fprintf(stderr, "start %ld: no sound reached the sink within 2 s\n",
                         cue.Start + 1);
            return 1;
        }
        const double ms = std::chrono::duration<double, std::milli>(*sound - cue.At).count();
        const char* label = cue.What == Kind::FirstAnswer   ? " first "
                            : cue.What == Kind::LaterAnswer ? " later "
                                                            : "/plain ";
        (cue.What == Kind::FirstAnswer   ? first
         : cue.What == Kind::LaterAnswer ? later
                                         : plain)
            .push_back(ms);
        runs[static_cast<size_t>(cue.Start)] += label + Format(ms, 1);
    }

    std::printf(
        "| figure | samples | median ms | 95th percentile ms | maximum ms | minimum ms |\n");
    std::printf("|---|---|---|---|---|---|\n");
    PrintRow("Enter to the first sample at the sink, first answer after the start", first);
    PrintRow("Enter to the first sample at the sink, later answers", later);
    PrintRow("plain play of the same file to its first sample at the sink", plain);
    const double floorMs = Summarise(plain).Median;
    std::printf("\nTargets, on the medians:\n\n");
    PrintTargets("first answer after the start", Summarise(first).Median, floorMs);
    if (!later.empty()) {
        PrintTargets("later answers", Summarise(later).Median, floorMs);
    }
    std::printf("\nEvery start, in order (ms; each answer followed by its plain play):\n\n");
    for (size_t start = 0; start < runs.size(); ++start) {
        std::printf("- start %zu:%s\n", start + 1, runs[start].c_str());
    }
    return 0;
}
