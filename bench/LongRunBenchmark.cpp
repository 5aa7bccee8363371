// Memory over a long run of answers with sound, as in a school day: the real program, from a
// copy of its folder with a short tone as its only correct and incorrect sound, on the X server
// named by $DISPLAY and a private PulseAudio daemon with a null sink. The answers are typed
// through the X test extension; the resident set is read from /proc after the 200th answer,
// when every picture and connection the program keeps has been made, and every 200 answers
// after it. Prints the figures as Markdown.
//
// usage: kq_bench_long_run ANSWERS PROGRAM TITLE

#include "ChildProgram.h"
#include "FakeKeyboard.h"
#include "MapWatch.h"
#include "PrivateSoundServer.h"
#include "ProcessProbe.h"
#include "ProgramFolder.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Short, so that thousands of answers fit into a few minutes.
constexpr double ToneSeconds = 0.02;
// The sound, the server's buffer behind it and the 0.1 s before the window takes input again.
constexpr auto AnswerPause = 250ms;
constexpr long SettledAnswers = 200;
constexpr long SampleEvery = 200;
constexpr double MaxGrowthMb = 1.0;
constexpr auto MapTimeout = 30s;
constexpr auto FocusTimeout = 5s;
constexpr auto CloseTimeout = 10s;
constexpr uint32_t KeysymOne = '1';
constexpr uint32_t KeysymReturn = 0xff0d;

struct Sample {
    long Answers = 0;
    ResidentSet Memory;
};

double Mb(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

void PrintGrowth(const char* name, long fromKb, long toKb) {
    const double growth = Mb(toKb - fromKb);
    std::printf("- %s after the %ldth answer under %.0f MB: %s (%+.2f MB)\n", name, SettledAnswers,
                MaxGrowthMb, growth < MaxGrowthMb ? "held" : "**missed**", growth);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const long answers = argc == 4 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (answers <= SettledAnswers) {
        std::fprintf(stderr, "usage: %s ANSWERS PROGRAM TITLE (ANSWERS above %ld)\n", argv[0],
                     SettledAnswers);
        return 2;
    }

    PrivateSoundServer server;
    QString serverError;
    if (!server.Start(serverError)) {
        std::fprintf(stderr, "%s\n", qPrintable(serverError));
        return 1;
    }
    std::string error;
    ProgramFolder folder;
    if (!folder.Fill(argv[2], ToneSeconds, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    MapWatch watch;
    FakeKeyboard keyboard;
    if (!watch.Connected() || !watch.SeesPaint() || !keyboard.Connected()) {
        std::fprintf(stderr, "cannot watch and type on the X server of DISPLAY\n");
        return 1;
    }
    PrivateSession session;
    if (!session.IsValid()) {
        std::fprintf(stderr, "cannot create a temporary home\n");
        return 1;
    }
    session.UseSoundServer(server);

    ChildProcess child;
    if (!child.Start(folder.Program(), RunEnvironment(session))) {
        std::fprintf(stderr, "cannot start %s\n", folder.Program().c_str());
        return 1;
    }
    const auto running = [&child] {
        return child.Running();
    };
    const std::optional<MapWatch::Mapped> mapped = watch.WaitForMap(argv[3], MapTimeout, running);
    if (!mapped || !watch.WaitForPaint(mapped->Window, MapTimeout, running)) {
        std::fprintf(stderr, "the program's window was never shown\n");
        return 1;
    }
    watch.Focus(mapped->Window);
    const Clock::time_point focusDeadline = Clock::now() + FocusTimeout;
    while (!watch.HasFocus(mapped->Window)) {
        if (Clock::now() > focusDeadline) {
            std::fprintf(stderr, "the program's window did not take the focus\n");
            return 1;
        }
        std::this_thread::sleep_for(10ms);
    }

    std::vector<Sample> samples;
    for (long answer = 1; answer <= answers; ++answer) {
        if (!child.Running()) {
            std::fprintf(stderr, "the program ended by itself after %ld answers\n", answer - 1);
            return 1;
        }
        if (!keyboard.Tap(KeysymOne) || !keyboard.Tap(KeysymReturn)) {
            std::fprintf(stderr, "the X server's layout has no key for 1 or Return\n");
            return 1;
        }
        std::this_thread::sleep_for(AnswerPause);
        if (answer >= SettledAnswers &&
            ((answer - SettledAnswers) % SampleEvery == 0 || answer == answers)) {
            const std::optional<ResidentSet> memory = ReadResidentSet(child.Pid());
            if (!memory) {
                std::fprintf(stderr, "cannot read the program's memory\n");
                return 1;
            }
            samples.push_back({answer, *memory});
        }
    }
    watch.RequestClose(mapped->Window);
    if (child.WaitForExit(CloseTimeout) != 0) {
        std::fprintf(stderr, "the program did not close cleanly when asked to\n");
        return 1;
    }

    std::printf("| answers | resident MB | anonymous MB | file pages MB | shared memory MB |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Sample& sample : samples) {
        std::printf("| %ld | %.2f | %.2f | %.2f | %.2f |\n", sample.Answers,
                    Mb(sample.Memory.TotalKb), Mb(sample.Memory.AnonymousKb),
                    Mb(sample.Memory.FileKb), Mb(sample.Memory.SharedMemoryKb));
    }
    const ResidentSet& settled = samples.front().Memory;
    const ResidentSet& last = samples.back().Memory;
    std::printf("\nTargets, from the %ldth answer to the %ldth:\n\n", SettledAnswers, answers);
    PrintGrowth("resident set growth", settled.TotalKb, last.TotalKb);
    PrintGrowth("anonymous memory growth", settled.AnonymousKb, last.AnonymousKb);
    return 0;
}
