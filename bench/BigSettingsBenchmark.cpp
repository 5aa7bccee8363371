// Starts the program with huge settings files of three shapes, each of the given number of MB,
// on the X server named by $DISPLAY, closes the window as soon as it is mapped, and prints, as
// Markdown, how long the window took, how long closing took (the save of the whole file) and
// the peak resident memory of the whole run. The shapes:
//
// - entries: the program's own section, then a foreign section of four-byte lines "a=1";
// - two-byte lines: the program's own section made of lines "a" (no entries), so that every
//   key the program reads or writes is looked for among them and every save adds its keys
//   behind them;
// - stray lines behind an empty section: "[General]" alone, then a foreign section of lines
//   "a", so that the keys a save adds go in front of all of them.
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

struct Shape {
    const char* Name;
    std::string_view Head;
    std::string_view Line; // repeated until the file has its size
};

constexpr Shape Shapes[] = {
    {"entries \"a=1\"", "[General]\r\nOperandRange=99\r\n[Other]\n", "a=1\n"},
    {"two-byte lines in [General]", "[General]\r\nOperandRange=99\r\n", "a\n"},
    {"stray lines behind an empty [General]", "[General]\r\n[Other]\n", "a\n"},
};

struct Sample {
    double MapSeconds = 0;
    double CloseSeconds = 0;
    double PeakRssMb = 0;
    double SavedMb = 0;
};

std::string SettingsPath(const PrivateSession& session) {
    return session.SettingsFile().toStdString();
}

bool WriteBigSettings(const std::string& path, const Shape& shape, long megabytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file << shape.Head;
    std::string block;
    for (int i = 0; i < 1 << 18; ++i) {
        block += shape.Line;
    }
    const auto total = static_cast<size_t>(megabytes) * 1'000'000 - shape.Head.size();
    for (size_t written = 0; written < total; written += block.size()) {
        file.write(block.data(),
                   static_cast<std::streamsize>(std::min(block.size(), total - written)));
    }
    return static_cast<bool>(file);
}

std::optional<Sample> MeasureOnce(MapWatch& watch, const std::string& program,
                                  const std::string& title, const Shape& shape, long megabytes,
                                  std::string& error) {
    const PrivateSession session;
    if (!session.IsValid() || !WriteBigSettings(SettingsPath(session), shape, megabytes)) {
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
    const Clock::time_point closeAsked = Clock::now();
    watch.RequestClose(mapped->Window);
    const std::optional<int> exitCode = child.WaitForExit(CloseTimeout);
    const Clock::time_point ended = Clock::now();
    if (exitCode != 0 || !child.PeakRssKb()) {
        error = "did not close cleanly when asked to";
        return std::nullopt;
    }
    Sample sample;
    sample.MapSeconds = std::chrono::duration<double>(mapped->At - start).count();
    sample.CloseSeconds = std::chrono::duration<double>(ended - closeAsked).count();
    sample.PeakRssMb = static_cast<double>(*child.PeakRssKb()) / 1024.0;
    std::error_code ignored;
    sample.SavedMb =
        static_cast<double>(std::filesystem::file_size(SettingsPath(session), ignored)) / 1e6;
    return sample;
}

struct ShapeFigures {
    Summary Map;
    Summary Close;
    Summary Rss;
};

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

    std::vector<ShapeFigures> figures;
    std::string lines;
    for (const Shape& shape : Shapes) {
        std::vector<double> mapSeconds;
        std::vector<double> closeSeconds;
        std::vector<double> peakRssMb;
        for (int run = 1; run <= runs; ++run) {
            std::string error;
            const std::optional<Sample> sample =
                MeasureOnce(watch, argv[3], argv[4], shape, megabytes, error);
            if (!sample) {
                std::fprintf(stderr, "%s, run %d: %s\n", shape.Name, run, error.c_str());
                return 1;
            }
            mapSeconds.push_back(sample->MapSeconds);
            closeSeconds.push_back(sample->CloseSeconds);
            peakRssMb.push_back(sample->PeakRssMb);
            char line[240];
            std::snprintf(line, sizeof line,
                          "- %s, run %d: %.2f s to the window, %.2f s to close, %.0f MB peak "
                          "RSS, %.0f MB saved\n",
                          shape.Name, run, sample->MapSeconds, sample->CloseSeconds,
                          sample->PeakRssMb, sample->SavedMb);
            lines += line;
        }
        figures.push_back({Summarise(mapSeconds), Summarise(closeSeconds), Summarise(peakRssMb)});
    }

    std::printf("| figure, median (min\xE2\x80\x93max), %ld MB of |", megabytes);
    for (const Shape& shape : Shapes) {
        std::printf(" %s |", shape.Name);
    }
    std::printf("\n|---|");
    for (size_t i = 0; i < std::size(Shapes); ++i) {
        std::printf("---|");
    }
    const auto row = [&figures](const char* name, Summary ShapeFigures::*figure, int decimals) {
        std::printf("\n| %s |", name);
        for (const ShapeFigures& shape : figures) {
            std::printf(" %s |", MedianAndRange(shape.*figure, decimals).c_str());
        }
    };
    row("exec to window mapped (s)", &ShapeFigures::Map, 2);
    row("close asked to exit, the save included (s)", &ShapeFigures::Close, 2);
    row("peak RSS of the run, save included (MB)", &ShapeFigures::Rss, 0);
    std::printf("\n\nTargets, on the medians:\n\n");
    for (size_t i = 0; i < figures.size(); ++i) {
        const double map = figures[i].Map.Median;
        const double rss = figures[i].Rss.Median;
        std::printf("- %s: window within %.0f s %s (%.2f s), peak RSS under %.0f MB %s (%.0f MB)\n",
                    Shapes[i].Name, MaxMapSeconds, map <= MaxMapSeconds ? "held" : "missed", map,
                    MaxPeakRssMb, rss < MaxPeakRssMb ? "held" : "missed", rss);
    }
    std::printf("\nEvery run, in order:\n\n%s", lines.c_str());
    return 0;
}
