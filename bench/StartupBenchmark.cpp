// Starts a program and a baseline program alternately on the X server named by $DISPLAY, each
// time with a fresh HOME, and prints, as Markdown, how long each took from exec to its window
// being mapped and to its first frame being painted, its peak resident memory, and what it did
// while idling with the window open. Then, as far as this process may drop the kernel's page
// cache, the same start-ups from a cold cache, as a learner's first start of the day is.
//
// usage: kq_bench_startup RUNS COLD_RUNS IDLE_SECONDS PROGRAM TITLE BASELINE BASELINE_TITLE

#include "ChildProgram.h"
#include "MapWatch.h"
#include "ProcessProbe.h"
#include "Statistics.h"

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
constexpr double MaxPaintRatio = 1.05;
constexpr double MaxRssRatio = 1.10;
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
std::optional<Sample> MeasureOnce(MapWatch& watch, const Program& program,
                                  std::optional<Clock::duration> idleTime, std::string& error) {
    const PrivateSession session;
    if (!session.IsValid()) {
        error = "cannot create a temporary home";
        return std::nullopt;
    }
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

std::vector<double> Column(const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& sample : samples) {
        values.push_back(sample.*field);
    }
    return values;
}

double MedianRatio(const std::vector<Sample>& own, const std::vector<Sample>& base,
                   double Sample::*field) {
    return Summarise(Column(own, field)).Median / Summarise(Column(base, field)).Median;
}

const char* Verdict(bool held) {
    return held ? "held" : "**missed**";
}

void PrintRatioTarget(const char* what, double limit, double ratio) {
    std::printf("- %s at most %.2f \xC3\x97 the baseline's: %s (%.2f \xC3\x97)\n", what, limit,
                Verdict(ratio <= limit), ratio);
}

void PrintTable(const Program& program, const std::vector<Sample>& programSamples,
                const Program& baseline, const std::vector<Sample>& baselineSamples,
                const std::vector<Figure>& figures) {
    std::printf("| figure, median (min\xE2\x80\x93max) | %s | %s | ratio |\n",
                program.Label.c_str(), baseline.Label.c_str());
    std::printf("|---|---|---|---|\n");
    for (const Figure& figure : figures) {
        const Summary ownSummary = Summarise(Column(programSamples, figure.Field));
        const Summary baseSummary = Summarise(Column(baselineSamples, figure.Field));
        // A ratio of idle figures says nothing when the baseline's is zero.
        const std::string ratio = figure.Ratio && baseSummary.Median > 0
                                      ? Format(ownSummary.Median / baseSummary.Median, 2)
                                      : std::string("\xE2\x80\x93");
        std::printf("| %s | %s | %s | %s |\n", figure.Name,
                    MedianAndRange(ownSummary, figure.Decimals).c_str(),
                    MedianAndRange(baseSummary, figure.Decimals).c_str(), ratio.c_str());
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

void PrintRuns(const char* legend, const Program& program, const std::vector<Sample>& own,
               const Program& baseline, const std::vector<Sample>& base,
               std::string (*figures)(const Sample&)) {
    std::printf("\nEvery run, in order (%s):\n\n", legend);
    for (size_t run = 0; run < own.size() && run < base.size(); ++run) {
        std::printf("- run %zu: %s %s; %s %s\n", run + 1, program.Label.c_str(),
                    figures(own[run]).c_str(), baseline.Label.c_str(), figures(base[run]).c_str());
    }
}

void PrintWarm(const Program& program, const std::vector<Sample>& own, const Program& baseline,
               const std::vector<Sample>& base, long idleSeconds) {
    const std::string idleCpu = "CPU time during " + std::to_string(idleSeconds) + " s idle (ms)";
    const std::string idleScheduledCpu = "the same, scheduler's count (ms)";
    const std::string idleWakeups = "wake-ups during " + std::to_string(idleSeconds) + " s idle";
    PrintTable(program, own, baseline, base,
               {
                   {"exec to window mapped (ms)", &Sample::MapMs, 1, true},
                   {"exec to first frame painted (ms)", &Sample::PaintMs, 1, true},
                   {"peak RSS at the first frame, VmHWM (MB)", &Sample::PaintRssMb, 1, true},
                   {"peak RSS before closing, VmHWM (MB)", &Sample::PeakRssMb, 1, true},
                   {"CPU time until the window is mapped (ms)", &Sample::CpuToMapMs, 1, true},
                   {idleCpu.c_str(), &Sample::IdleCpuMs, 0, false},
                   {idleScheduledCpu.c_str(), &Sample::IdleScheduledCpuMs, 2, false},
                   {idleWakeups.c_str(), &Sample::IdleWakeups, 0, false},
               });
    const double ownWakeups = Summarise(Column(own, &Sample::IdleWakeups)).Median;
    const double baseWakeups = Summarise(Column(base, &Sample::IdleWakeups)).Median;
    std::printf("\nTargets, on the medians:\n\n");
    PrintRatioTarget("first frame painted", MaxPaintRatio,
                     MedianRatio(own, base, &Sample::PaintMs));
    PrintRatioTarget("time to window mapped", MaxMapRatio, MedianRatio(own, base, &Sample::MapMs));
    PrintRatioTarget("peak RSS at the first frame", MaxRssRatio,
                     MedianRatio(own, base, &Sample::PaintRssMb));
    PrintRatioTarget("peak RSS before closing", MaxRssRatio,
                     MedianRatio(own, base, &Sample::PeakRssMb));
    // A focused line edit blinks its cursor in any Qt program; whatever wakes the program
    // beyond what wakes the baseline is work of its own.
    std::printf("- no idle work beyond the baseline's cursor blink: %s (%.0f wake-ups, the "
                "baseline %.0f)\n",
                Verdict(ownWakeups <= baseWakeups), ownWakeups, baseWakeups);
    PrintRuns("map ms / first frame ms / CPU to map ms / MB at first frame / MB before closing / "
              "idle CPU ms / idle wake-ups",
              program, own, baseline, base, WarmFigures);
}

void PrintCold(const Program& program, const std::vector<Sample>& own, const Program& baseline,
               const std::vector<Sample>& base) {
    PrintTable(program, own, baseline, base,
               {
                   {"exec to window mapped, cold (ms)", &Sample::MapMs, 1, true},
                   {"exec to first frame painted, cold (ms)", &Sample::PaintMs, 1, true},
               });
    std::printf("\nTarget, on the medians:\n\n");
    PrintRatioTarget("first frame painted from a cold cache", MaxPaintRatio,
                     MedianRatio(own, base, &Sample::PaintMs));
    PrintRuns("map ms / first frame ms", program, own, baseline, base, ColdFigures);
}

// Alternates the two programs, so that a slow phase of the machine hits both alike; the first
// `uncounted` pairs are left out. Each cold run starts from a dropped page cache.
bool MeasureSeries(MapWatch& watch, const Program& program, const Program& baseline, long pairs,
                   long uncounted, std::optional<Clock::duration> idleTime, bool cold,
                   std::vector<Sample>& own, std::vector<Sample>& base,
                   std::optional<std::string>& coldRefused) {
    for (long run = 0; run < uncounted + pairs; ++run) {
        for (const Program* measured : {&program, &baseline}) {
            if (cold) {
                coldRefused = DropPageCache();
                if (coldRefused) {
                    return true;
                }
            }
            std::string error;
            const std::optional<Sample> sample = MeasureOnce(watch, *measured, idleTime, error);
            if (!sample) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return false;
            }
            if (run >= uncounted) {
                (measured == &program ? own : base).push_back(*sample);
            }
            std::fprintf(stderr, "%s %s run %ld: %s\n", measured->Label.c_str(),
                         cold ? "cold" : "warm", run,
                         (cold ? ColdFigures(*sample) : WarmFigures(*sample)).c_str());
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: %s RUNS COLD_RUNS IDLE_SECONDS PROGRAM TITLE BASELINE "
                     "BASELINE_TITLE\n",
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
    const Program program{std::filesystem::path(programPath).filename().string(), programPath,
                          argv[5]};
    const Program baseline{"Qt baseline", argv[6], argv[7]};

    MapWatch watch;
    if (!watch.Connected() || !watch.SeesPaint()) {
        std::fprintf(stderr, "cannot watch the X server of DISPLAY, or it lacks DAMAGE\n");
        return 1;
    }
    // The first pair warms the page cache and the font caches and is not counted.
    std::vector<Sample> own;
    std::vector<Sample> base;
    std::optional<std::string> coldRefused;
    if (!MeasureSeries(watch, program, baseline, runs, 1, std::chrono::seconds(idleSeconds), false,
                       own, base, coldRefused)) {
        return 1;
    }
    PrintWarm(program, own, baseline, base, idleSeconds);

    std::printf("\n### From a cold file cache\n\n");
    std::vector<Sample> ownCold;
    std::vector<Sample> baseCold;
    if (coldRuns == 0) {
        std::printf("Not measured: no cold runs were asked for.\n");
    } else if (!MeasureSeries(watch, program, baseline, coldRuns, 0, std::nullopt, true, ownCold,
                              baseCold, coldRefused)) {
        return 1;
    } else if (coldRefused) {
        std::printf("Not measured: %s.\n", coldRefused->c_str());
    } else {
        PrintCold(program, ownCold, baseline, baseCold);
    }
    return 0;
}
