// Starts the program with a huge settings file (the given number of MB of "a=1" lines after
// its own section) on the X server named by $DISPLAY, closes the window as soon as it is mapped,
// and prints, as Markdown, how long the window took and the peak resident memory of the whole
// run, the save at closing included.
//
// usage: kq_bench_big_settings RUNS MEGABYTES PROGRAM TITLE

#include "ChildProgram.h"
#include "MapWatch.h"
#include "Statistics.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = MapWatch::Clock;
using namespace std::chrono_literals;

constexpr auto MapTimeout = 120s;
constexpr auto CloseTimeout = 120s;
constexpr double MaxMapSeconds = 10;
constexpr double MaxPeakRssMb = 1024;
// Four bytes a line: a settings file of the most lines its size can hold.
constexpr std::string_view ShortLine = "a=1\n";

struct Sample {
    double MapSeconds = 0;
    double PeakRssMb = 0;
    double SavedMb = 0;
};

std::string SettingsPath(const PrivateSession& session) {
    return session.SettingsFile().toStdString();
}

bool WriteBigSettings(const std::string& path, long megabytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    const std::string head = "[General]\r\nOperandRange=99\r\n[Other]\n";
    file << head;
    std::string block;
    for (int i = 0; i < 1 << 18; ++i) {
        block += ShortLine;
    }
    const auto total = static_cast<size_t>(megabytes) * 1'000'000 - head.size();
    for (size_t written = 0; written < total; written += block.size()) {
        file.write(block.data(),
                   static_cast<std::streamsize>(std::min(block.size(), total - written)));
    }
    return static_cast<bool>(file);
}

std::optional<Sample> MeasureOnce(MapWatch& watch, const std::string& program,
                                  const std::string& title, long megabytes, std::string& error) {
    const PrivateSession session;
    if (!session.IsValid() || !WriteBigSettings(SettingsPath(session), megabytes)) {
        error = "cannot write the settings file";
        return std::nullopt;
    }
    std::vector<std::string> variables = RunEnvironment(session);
    ChildProcess child;
    watch.Forget();
    const Clock::time_point start = Clock::now();
    if (!child.Start(program, std::move(variables))) {
        error = "cannot start " + program;
        return std::nullopt;
    }
    const std::optional<MapWatch::Mapped> mapped =
        watch.WaitForMap(title, MapTimeout, [&child] { return child.Running(); });
    if (!mapped) {
        error = "no window named \"" + title + "\" was mapped";
        return std::nullopt;
    }
    watch.RequestClose(mapped->Window);
    const std::optional<int> exitCode = child.WaitForExit(CloseTimeout);
    if (exitCode != 0 || !child.PeakRssKb()) {
        error = "did not close cleanly when asked to";
        return std::nullopt;
    }
    Sample sample;
    sample.MapSeconds = std::chrono::duration<double>(mapped->At - start).count();
    sample.PeakRssMb = static_cast<double>(*child.PeakRssKb()) / 1024.0;
    std::error_code ignored;
    sample.SavedMb =
        static_cast<double>(std::filesystem::file_size(SettingsPath(session), ignored)) / 1e6;
    return sample;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS MEGABYTES PROGRAM TITLE\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const long megabytes = std::atol(argv[2]);
    MapWatch watch;
    if (runs <= 0 || megabytes <= 0 || !watch.Connected()) {
        std::fprintf(stderr, "bad arguments or no X server\n");
        return 2;
    }

    std::vector<double> mapSeconds;
    std::vector<double> peakRssMb;
    std::string lines;
    for (int run = 1; run <= runs; ++run) {
        std::string error;
        const std::optional<Sample> sample = MeasureOnce(watch, argv[3], argv[4], megabytes, error);
        if (!sample) {
            std::fprintf(stderr, "run %d: %s\n", run, error.c_str());
            return 1;
        }
        mapSeconds.push_back(sample->MapSeconds);
        peakRssMb.push_back(sample->PeakRssMb);
        char line[160];
        std::snprintf(line, sizeof line,
                      "- run %d: %.2f s to the window, %.0f MB peak RSS, %.0f MB saved\n", run,
                      sample->MapSeconds, sample->PeakRssMb, sample->SavedMb);
        lines += line;
    }

    const Summary map = Summarise(mapSeconds);
    const Summary rss = Summarise(peakRssMb);
    std::printf(
        "| figure, median (min\xE2\x80\x93max) | %ld MB of %ld million lines |\n|---|---|\n",
        megabytes, megabytes / 4);
    std::printf("| exec to window mapped (s) | %s |\n", MedianAndRange(map, 2).c_str());
    std::printf("| peak RSS of the run, save included (MB) | %s |\n\n",
                MedianAndRange(rss, 0).c_str());
    std::printf("Targets, on the medians:\n\n");
    std::printf("- window within %.0f s: %s (%.2f s)\n", MaxMapSeconds,
                map.Median <= MaxMapSeconds ? "held" : "missed", map.Median);
    std::printf("- peak RSS under %.0f MB: %s (%.0f MB)\n\n", MaxPeakRssMb,
                rss.Median < MaxPeakRssMb ? "held" : "missed", rss.Median);
    std::printf("Every run, in order:\n\n%s", lines.c_str());
    return 0;
}
