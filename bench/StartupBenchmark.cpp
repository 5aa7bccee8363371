// Starts a program and two yardsticks (the same window built from plain Qt, and a minimal Qt
// window) in turn on the X server named by $DISPLAY, each time with a fresh HOME and a private
// sound server, and prints, as Markdown, how long each took from exec to its window being mapped
// and to its first frame being painted, its peak resident memory, and what it did while idling
// with the window open. Then, as far as this process may drop the kernel's page cache, the same
// start-ups from a cold cache, as a learner's first start of the day is.
//
// usage: kq_bench_startup RUNS COLD_RUNS IDLE_SECONDS PROGRAM TITLE SAME_WINDOW SAME_TITLE
//                         MINIMAL_WINDOW MINIMAL_TITLE

#include "ChildProgram.h"
#include "MapWatch.h"
#include "PrivateSoundServer.h"
#include "ProcessProbe.h"
#include "Statistics.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = MapWatch::Clock;
using namespace std::chrono_literals;

// Lets whatever the program does right after its first frame (such as loading what it needs
// later in the background) finish before idling is measured.
constexpr auto SettleTime = 1s;
constexpr auto MapTimeout = 30s;
constexpr auto PaintTimeout = 30s;
constexpr auto CloseTimeout = 10s;
constexpr double MaxMapRatio = 1.15;
// The program's own layers may cost nothing before the first frame beyond what its window costs
// the toolkit, and little beyond what any Qt window does.
constexpr double MaxPaintRatioToSame = 1.00;
constexpr double MaxPaintRatioToMinimal = 1.10;
// Everything the program keeps beside its window, the sound's libraries and connection
// included, within a twentieth of what the window itself takes.
constexpr double MaxRssRatioToSame = 1.05;
constexpr const char* DropCachesPath = "/proc/sys/vm/drop_caches";

struct Program {
    std::string Label;
    std::string Path;
    std::string Title;
};

struct Sample {
    double MapMs = 0;
    double PaintMs = 0;
    double CpuToMapMs = 0;
    double PaintRssMb = 0;
    double PeakRssMb = 0;
    double IdleCpuMs = 0;
    double IdleScheduledCpuMs = 0;
    double IdleWakeups = 0;
};

double MegabytesOf(long kilobytes) {
    return static_cast<double>(kilobytes) / 1024.0;
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One start-up up to the first painted frame; with idleTime, also the idle cost afterwards.
std::optional<Sample> MeasureOnce(MapWatch& watch, const PrivateSoundServer& server,
                                  const Program& program, std::optional<Clock::duration> idleTime,
                                  std::string& error) {
    PrivateSession session;
    if (!session.IsValid()) {
        error = "cannot create a temporary home";
        return std::nullopt;
    }
    // A sound server answers, so that the program's sound is ready as on a learner's desktop.
    session.UseSoundServer(server);
    // The environment is put together before the clock starts.
    std::vector<std::string> variables = RunEnvironment(session);
    ChildProcess child;
    watch.Forget();
    const Clock::time_point start = Clock::now();
    if (!child.Start(program.Path, std::move(variables))) {
        error = "cannot start " + program.Path;
        return std::nullopt;
    }
    const pid_t pid = child.Pid();
    const auto running = [&child] {
        return child.Running();
    };
    const std::optional<MapWatch::Mapped> mapped =
        watch.WaitForMap(program.Title, MapTimeout, running);
    if (!mapped) {
        error = program.Label + ": no window named \"" + program.Title + "\" was mapped";
        return std::nullopt;
    }
    const std::optional<ProcessUsage> atMap = ReadProcessUsage(pid);
    const std::optional<Clock::time_point> painted =
        watch.WaitForPaint(mapped->Window, PaintTimeout, running);
    const std::optional<long> paintRssKb = painted ? ReadPeakRssKb(pid) : std::nullopt;
    if (!painted) {
        error = program.Label + ": its window was never painted";
        return std::nullopt;
    }

    // Focused once painted, as a learner clicks into the window they see.
    watch.Focus(mapped->Window);
    std::optional<ProcessUsage> before;
    std::optional<ProcessUsage> after;
    if (idleTime) {
        std::this_thread::sleep_for(SettleTime);
        before = ReadProcessUsage(pid);
        std::this_thread::sleep_for(*idleTime);
        after = ReadProcessUsage(pid);
    }
    const std::optional<long> peakRssKb = ReadPeakRssKb(pid);

    watch.RequestClose(mapped->Window);
    const std::optional<int> exitCode = child.WaitForExit(CloseTimeout);
    if (!atMap || !paintRssKb || !peakRssKb || (idleTime && (!before || !after))) {
        error = program.Label + ": cannot read its figures from /proc";
        return std::nullopt;
    }
    if (exitCode != 0) {
        error = program.Label + ": did not close cleanly when asked to";
        return std::nullopt;
    }

    Sample sample;
    sample.MapMs = MsBetween(start, mapped->At);
    sample.PaintMs = MsBetween(start, *painted);
    sample.CpuToMapMs = atMap->ScheduledCpuMs;
    sample.PaintRssMb = MegabytesOf(*paintRssKb);
    sample.PeakRssMb = MegabytesOf(*peakRssKb);
    if (idleTime) {
        sample.IdleCpuMs = after->CpuMs - before->CpuMs;
        sample.IdleScheduledCpuMs = after->ScheduledCpuMs - before->ScheduledCpuMs;
        sample.IdleWakeups =
            static_cast<double>(after->VoluntarySwitches - before->VoluntarySwitches);
    }
    return sample;
}

// Writes the dirty pages out and drops the clean ones, so that the next start reads every
// library and font from the disk; says why when the kernel does not allow it.
std::optional<std::string> DropPageCache() {
    sync();
    std::ofstream control(DropCachesPath);
    if (control) {
        control << "3\n";
        control.flush();
    }
    if (!control) {
        return std::string("writing 3 to ") + DropCachesPath + " is not permitted here (" +
               std::strerror(errno) + ")";
    }
    return std::nullopt;
}

struct Figure {
    const char* Name;
    double Sample::*Field;
    int Decimals;
    bool Ratio;
};

// A program's start-ups, warm and from a cold cache.
struct Series {
    Program Measured;
    std::vector<Sample> Warm;
    std::vector<Sample> Cold;
};

// The program is measured first, the yardsticks after it.
constexpr size_t Own = 0;
constexpr size_t SameWindow = 1;
constexpr size_t MinimalWindow = 2;

// A target: a figure of the program's at most Limit times the yardstick's, on the medians.
struct Target {
    const char* What;
    double Sample::*Field;
    size_t Yardstick;
    double Limit;
};

const char* YardstickName(size_t yardstick) {
    return yardstick == SameWindow ? "the same window's" : "the minimal window's";
}

std::vector<double> Column(const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& sample : samples) {
        values.push_back(sample.*field);
    }
    return values;
}

double Median(const std::vector<Sample>& samples, double Sample::*field) {
    return Summarise(Column(samples, field)).Median;
}

const char* Verdict(bool held) {
    return held ? "held" : "**missed**";
}

void PrintTargets(const std::vector<Series>& all, std::vector<Sample> Series::*samples,
                  const std::vector<Target>& targets) {
    for (const Target& target : targets) {
        const double ratio = Median(all[Own].*samples, target.Field) /
                             Median(all[target.Yardstick].*samples, target.Field);
        std::printf("- %s at most %.2f \xC3\x97 %s: %s (%.2f \xC3\x97)\n", target.What,
                    target.Limit, YardstickName(target.Yardstick), Verdict(ratio <= target.Limit),
                    ratio);
    }
}

void PrintTable(const std::vector<Series>& all, std::vector<Sample> Series::*samples,
                const std::vector<Figure>& figures) {
    std::printf("| figure, median (min\xE2\x80\x93max) |");
    for (const Series& series : all) {
        std::printf(" %s |", series.Measured.Label.c_str());
    }
    std::printf(" ratio to the same window | ratio to the minimal window |\n|---|");
    for (size_t column = 0; column < all.size() + 2; ++column) {
        std::printf("---|");
    }
    std::printf("\n");
    for (const Figure& figure : figures) {
        std::printf("| %s |", figure.Name);
        for (const Series& series : all) {
            std::printf(" %s |", MedianAndRange(Summarise(Column(series.*samples, figure.Field)),
                                                figure.Decimals)
                                     .c_str());
        }
        const double own = Median(all[Own].*samples, figure.Field);
        for (const size_t yardstick : {SameWindow, MinimalWindow}) {
            // A ratio of idle figures says nothing when the yardstick's is zero.
            const double base = Median(all[yardstick].*samples, figure.Field);
            std::printf(" %s |",
                        figure.Ratio && base > 0 ? Format(own / base, 2).c_str() : "\xE2\x80\x93");
        }
        std::printf("\n");
    }
}

std::string WarmFigures(const Sample& sample) {
    return Format(sample.MapMs, 1) + " / " + Format(sample.PaintMs, 1) + " / " +
           Format(sample.CpuToMapMs, 1) + " / " + Format(sample.PaintRssMb, 1) + " / " +
           Format(sample.PeakRssMb, 1) + " / " + Format(sample.IdleCpuMs, 0) + " / " +
           Format(sample.IdleWakeups, 0);
}

std::string ColdFigures(const Sample& sample) {
    return Format(sample.MapMs, 1) + " / " + Format(sample.PaintMs, 1);
}

void PrintRuns(const char* legend, const std::vector<Series>& all,
               std::vector<Sample> Series::*samples, std::string (*figures)(const Sample&)) {
    std::printf("\nEvery run, in order (%s):\n\n", legend);
    for (size_t run = 0; run < (all[Own].*samples).size(); ++run) {
        std::printf("- run %zu:", run + 1);
        for (size_t program = 0; program < all.size(); ++program) {
            std::printf("%s %s %s", program == Own ? "" : ";", all[program].Measured.Label.c_str(),
                        figures((all[program].*samples).at(run)).c_str());
        }
        std::printf("\n");
    }
}

void PrintWarm(const std::vector<Series>& all, long idleSeconds) {
    const std::string idleCpu = "CPU time during " + std::to_string(idleSeconds) + " s idle (ms)";
    const std::string idleScheduledCpu = "the same, scheduler's count (ms)";
    const std::string idleWakeups = "wake-ups during " + std::to_string(idleSeconds) + " s idle";
    PrintTable(
        all, &Series::Warm,
        {
            {"exec to window mapped (ms)", &Sample::MapMs, 1, true},
            {"exec to first frame painted (ms)", &Sample::PaintMs, 1, true},
            {"peak RSS at the first frame, VmHWM (MB)", &Sample::PaintRssMb, 1, true},
            {"peak RSS before closing, sound ready, VmHWM (MB)", &Sample::PeakRssMb, 1, true},
            {"CPU time until the window is mapped (ms)", &Sample::CpuToMapMs, 1, true},
            {idleCpu.c_str(), &Sample::IdleCpuMs, 0, false},
            {idleScheduledCpu.c_str(), &Sample::IdleScheduledCpuMs, 2, false},
            {idleWakeups.c_str(), &Sample::IdleWakeups, 0, false},
        });
    std::printf("\nTargets, on the medians:\n\n");
    PrintTargets(
        all, &Series::Warm,
        {
            {"first frame painted", &Sample::PaintMs, SameWindow, MaxPaintRatioToSame},
            {"first frame painted", &Sample::PaintMs, MinimalWindow, MaxPaintRatioToMinimal},
            {"time to window mapped", &Sample::MapMs, MinimalWindow, MaxMapRatio},
            {"peak RSS with the sound ready", &Sample::PeakRssMb, SameWindow, MaxRssRatioToSame},
        });
    // A focused line edit blinks its cursor in any Qt program; whatever wakes the program
    // beyond what wakes the minimal window is work of its own.
    const double ownWakeups = Median(all[Own].Warm, &Sample::IdleWakeups);
    const double baseWakeups = Median(all[MinimalWindow].Warm, &Sample::IdleWakeups);
    std::printf("- no idle work beyond the minimal window's cursor blink: %s (%.0f wake-ups, the "
                "minimal window %.0f)\n",
                Verdict(ownWakeups <= baseWakeups), ownWakeups, baseWakeups);
    PrintRuns("map ms / first frame ms / CPU to map ms / MB at first frame / MB before closing / "
              "idle CPU ms / idle wake-ups",
              all, &Series::Warm, WarmFigures);
}

void PrintCold(const std::vector<Series>& all) {
    PrintTable(all, &Series::Cold,
               {
                   {"exec to window mapped, cold (ms)", &Sample::MapMs, 1, true},
                   {"exec to first frame painted, cold (ms)", &Sample::PaintMs, 1, true},
               });
    std::printf("\nTargets, on the medians:\n\n");
    PrintTargets(all, &Series::Cold,
                 {
                     {"first frame painted from a cold cache", &Sample::PaintMs, SameWindow,
                      MaxPaintRatioToSame},
                     {"first frame painted from a cold cache", &Sample::PaintMs, MinimalWindow,
                      MaxPaintRatioToMinimal},
                 });
    PrintRuns("map ms / first frame ms", all, &Series::Cold, ColdFigures);
}

// Alternates the programs, so that a slow phase of the machine hits all alike; the first
// `uncounted` rounds are left out. Each cold run starts from a dropped page cache.
bool MeasureSeries(MapWatch& watch, const PrivateSoundServer& server, std::vector<Series>& all,
                   std::vector<Sample> Series::*samples, long rounds, long uncounted,
                   std::optional<Clock::duration> idleTime, bool cold,
                   std::optional<std::string>& coldRefused) {
    for (long run = 0; run < uncounted + rounds; ++run) {
        for (Series& series : all) {
            if (cold) {
                coldRefused = DropPageCache();
                if (coldRefused) {
                    return true;
                }
            }
            std::string error;
            const std::optional<Sample> sample =
                MeasureOnce(watch, server, series.Measured, idleTime, error);
            if (!sample) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return false;
            }
            if (run >= uncounted) {
                (series.*samples).push_back(*sample);
            }
            std::fprintf(stderr, "%s %s run %ld: %s\n", series.Measured.Label.c_str(),
                         cold ? "cold" : "warm", run,
                         (cold ? ColdFigures(*sample) : WarmFigures(*sample)).c_str());
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 10) {
        std::fprintf(stderr,
                     "usage: %s RUNS COLD_RUNS IDLE_SECONDS PROGRAM TITLE SAME_WINDOW SAME_TITLE "
                     "MINIMAL_WINDOW MINIMAL_TITLE\n",
                     argv[0]);
        return 2;
    }
    const long runs = std::strtol(argv[1], nullptr, 10);
    const long coldRuns = std::strtol(argv[2], nullptr, 10);
    const long idleSeconds = std::strtol(argv[3], nullptr, 10);
    if (runs < 1 || coldRuns < 0 || idleSeconds < 0) {
        std::fprintf(stderr, "RUNS must be at least 1, COLD_RUNS and IDLE_SECONDS not negative\n");
        return 2;
    }
    const std::string programPath = argv[4];
    std::vector<Series> all{
        {{std::filesystem::path(programPath).filename().string(), programPath, argv[5]}, {}, {}},
        {{"same window", argv[6], argv[7]}, {}, {}},
        {{"minimal window", argv[8], argv[9]}, {}, {}},
    };

    PrivateSoundServer server;
    QString serverError;
    if (!server.Start(serverError)) {
        std::fprintf(stderr, "%s\n", qPrintable(serverError));
        return 1;
    }
    MapWatch watch;
    if (!watch.Connected() || !watch.SeesPaint()) {
        std::fprintf(stderr, "cannot watch the X server of DISPLAY, or it lacks DAMAGE\n");
        return 1;
    }
    // The first round warms the page cache and the font caches and is not counted.
    std::optional<std::string> coldRefused;
    if (!MeasureSeries(watch, server, all, &Series::Warm, runs, 1,
                       std::chrono::seconds(idleSeconds), false, coldRefused)) {
        return 1;
    }
    PrintWarm(all, idleSeconds);

    std::printf("\n### From a cold file cache\n\n");
    if (coldRuns == 0) {
        std::printf("Not measured: no cold runs were asked for.\n");
    } else if (!MeasureSeries(watch, server, all, &Series::Cold, coldRuns, 0, std::nullopt, true,
                              coldRefused)) {
        return 1;
    } else if (coldRefused) {
        std::printf("Not measured: %s.\n", coldRefused->c_str());
    } else {
        PrintCold(all);
    }
    return 0;
}
