// Starts a program and a baseline program alternately on the X server named by $DISPLAY, each
// time with a fresh HOME, and prints, as Markdown, how long each took from exec to its window
// being mapped, its peak resident memory, and what it did while idling with the window open.
//
// usage: kq_bench_startup RUNS IDLE_SECONDS PROGRAM TITLE BASELINE BASELINE_TITLE

#include "ChildProgram.h"
#include "MapWatch.h"
#include "ProcessProbe.h"
#include "Statistics.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = MapWatch::Clock;
using namespace std::chrono_literals;

// Lets the window's first paint and whatever the program does right after showing it finish
// before idling is measured.
constexpr auto SettleTime = 1s;
constexpr auto MapTimeout = 30s;
constexpr auto CloseTimeout = 10s;
constexpr double MaxTimeRatio = 1.15;
constexpr double MaxRssRatio = 1.2;

struct Program {
    std::string Label;
    std::string Path;
    std::string Title;
};

struct Sample {
    double MapMs = 0;
    double CpuToMapMs = 0;
    double PeakRssMb = 0;
    double IdleCpuMs = 0;
    double IdleScheduledCpuMs = 0;
    double IdleWakeups = 0;
};

std::optional<Sample> MeasureOnce(MapWatch& watch, const Program& program, Clock::duration idleTime,
                                  std::string& error) {
    const FreshHome home;
    if (!home.Valid()) {
        error = "cannot create a temporary home";
        return std::nullopt;
    }
    // The environment is put together before the clock starts.
    std::vector<std::string> variables = RunEnvironment(home);
    ChildProcess child;
    watch.Forget();
    const Clock::time_point start = Clock::now();
    if (!child.Start(program.Path, std::move(variables))) {
        error = "cannot start " + program.Path;
        return std::nullopt;
    }
    const pid_t pid = child.Pid();
    const std::optional<MapWatch::Mapped> mapped =
        watch.WaitForMap(program.Title, MapTimeout, [&child] { return child.Running(); });
    const std::optional<ProcessUsage> atMap =
        mapped ? ReadProcessUsage(pid) : std::optional<ProcessUsage>();
    if (!mapped) {
        error = program.Label + ": no window named \"" + program.Title + "\" was mapped";
        return std::nullopt;
    }

    watch.Focus(mapped->Window);
    std::this_thread::sleep_for(SettleTime);
    const std::optional<ProcessUsage> before = ReadProcessUsage(pid);
    std::this_thread::sleep_for(idleTime);
    const std::optional<ProcessUsage> after = ReadProcessUsage(pid);
    const std::optional<long> peakRssKb = ReadPeakRssKb(pid);

    watch.RequestClose(mapped->Window);
    const std::optional<int> exitCode = child.WaitForExit(CloseTimeout);
    if (!atMap || !before || !after || !peakRssKb) {
        error = program.Label + ": cannot read its figures from /proc";
        return std::nullopt;
    }
    if (exitCode != 0) {
        error = program.Label + ": did not close cleanly when asked to";
        return std::nullopt;
    }

    Sample sample;
    sample.MapMs = std::chrono::duration<double, std::milli>(mapped->At - start).count();
    sample.CpuToMapMs = atMap->ScheduledCpuMs;
    sample.PeakRssMb = static_cast<double>(*peakRssKb) / 1024.0;
    sample.IdleCpuMs = after->CpuMs - before->CpuMs;
    sample.IdleScheduledCpuMs = after->ScheduledCpuMs - before->ScheduledCpuMs;
    sample.IdleWakeups = static_cast<double>(after->VoluntarySwitches - before->VoluntarySwitches);
    return sample;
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

const char* Verdict(bool held) {
    return held ? "held" : "**missed**";
}

void PrintTargets(const std::vector<Sample>& own, const std::vector<Sample>& base) {
    const double timeRatio = Summarise(Column(own, &Sample::MapMs)).Median /
                             Summarise(Column(base, &Sample::MapMs)).Median;
    const double rssRatio = Summarise(Column(own, &Sample::PeakRssMb)).Median /
                            Summarise(Column(base, &Sample::PeakRssMb)).Median;
    const double ownWakeups = Summarise(Column(own, &Sample::IdleWakeups)).Median;
    const double baseWakeups = Summarise(Column(base, &Sample::IdleWakeups)).Median;
    std::printf("\nTargets, on the medians:\n\n");
    std::printf("- time to window at most %.2f \xC3\x97 the baseline's: %s (%.2f \xC3\x97)\n",
                MaxTimeRatio, Verdict(timeRatio <= MaxTimeRatio), timeRatio);
    std::printf("- peak RSS at most %.2f \xC3\x97 the baseline's: %s (%.2f \xC3\x97)\n",
                MaxRssRatio, Verdict(rssRatio <= MaxRssRatio), rssRatio);
    // A focused line edit blinks its cursor in any Qt program; whatever wakes the program
    // beyond what wakes the baseline is work of its own.
    std::printf("- no idle work beyond the baseline's cursor blink: %s (%.0f wake-ups, the "
                "baseline %.0f)\n",
                Verdict(ownWakeups <= baseWakeups), ownWakeups, baseWakeups);
}

std::string RunFigures(const Sample& sample) {
    return Format(sample.MapMs, 1) + " / " + Format(sample.CpuToMapMs, 1) + " / " +
           Format(sample.PeakRssMb, 1) + " / " + Format(sample.IdleCpuMs, 0) + " / " +
           Format(sample.IdleWakeups, 0);
}

void PrintTable(const Program& program, const std::vector<Sample>& programSamples,
                const Program& baseline, const std::vector<Sample>& baselineSamples,
                long idleSeconds) {
    const std::string idleCpu = "CPU time during " + std::to_string(idleSeconds) + " s idle (ms)";
    const std::string idleScheduledCpu = "the same, scheduler's count (ms)";
    const std::string idleWakeups = "wake-ups during " + std::to_string(idleSeconds) + " s idle";
    const Figure figures[] = {
        {"exec to window mapped (ms)", &Sample::MapMs, 1, true},
        {"peak RSS, VmHWM (MB)", &Sample::PeakRssMb, 1, true},
        {"CPU time until the window is mapped (ms)", &Sample::CpuToMapMs, 1, true},
        {idleCpu.c_str(), &Sample::IdleCpuMs, 0, false},
        {idleScheduledCpu.c_str(), &Sample::IdleScheduledCpuMs, 2, false},
        {idleWakeups.c_str(), &Sample::IdleWakeups, 0, false},
    };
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
    PrintTargets(programSamples, baselineSamples);
    std::printf("\nEvery run, in order (map ms / CPU to map ms / peak MB / idle CPU ms / idle "
                "wake-ups):\n\n");
    for (size_t run = 0; run < programSamples.size() && run < baselineSamples.size(); ++run) {
        std::printf("- run %zu: %s %s; %s %s\n", run + 1, program.Label.c_str(),
                    RunFigures(programSamples[run]).c_str(), baseline.Label.c_str(),
                    RunFigures(baselineSamples[run]).c_str());
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s RUNS IDLE_SECONDS PROGRAM TITLE BASELINE BASELINE_TITLE\n",
                     argv[0]);
        return 2;
    }
    const long runs = std::strtol(argv[1], nullptr, 10);
    const long idleSeconds = std::strtol(argv[2], nullptr, 10);
    if (runs < 1 || idleSeconds < 0) {
        std::fprintf(stderr, "RUNS must be at least 1 and IDLE_SECONDS not negative\n");
        return 2;
    }
    const std::string programPath = argv[3];
    const Program program{std::filesystem::path(programPath).filename().string(), programPath,
                          argv[4]};
    const Program baseline{"Qt baseline", argv[5], argv[6]};

    MapWatch watch;
    if (!watch.Connected()) {
        std::fprintf(stderr, "cannot watch the X server of DISPLAY\n");
        return 1;
    }
    const Clock::duration idleTime = std::chrono::seconds(idleSeconds);
    std::vector<Sample> programSamples;
    std::vector<Sample> baselineSamples;
    // The first pair warms the page cache and the font caches and is not counted; after it the
    // two alternate, so that a slow phase of the machine hits both alike.
    for (long run = 0; run <= runs; ++run) {
        for (const Program* measured : {&program, &baseline}) {
            std::string error;
            const std::optional<Sample> sample = MeasureOnce(watch, *measured, idleTime, error);
            if (!sample) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            if (run > 0) {
                (measured == &program ? programSamples : baselineSamples).push_back(*sample);
            }
            std::fprintf(stderr, "%s run %ld: %s\n", measured->Label.c_str(), run,
                         RunFigures(*sample).c_str());
        }
    }
    PrintTable(program, programSamples, baseline, baselineSamples, idleSeconds);
    return 0;
}
