/*
 * Reads CPU time, context switches and memory figures for a pid from its files under /proc.
 * ReadProcessUsage takes user and system ticks from the stat file, then walks each thread's status
 * and schedstat files. ReadPeakRssKb and ReadResidentSet take kilobyte fields from the status file
 * through StatusField.
 */
#include "ProcessProbe.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string ProcFolder(pid_t pid) {
    return "/proc/" + std::to_string(pid);
}

// The number after "key:" in a status file, or nothing when the key is absent.
std::optional<long> StatusField(const std::string& path, const std::string& key) {
    std::ifstream status(path);
    std::string line;
    while (std::getline(status, line)) {
        // Testing for the prefix with its colon keeps "Rss" from matching "RssAnon". A line whose
        // value does not parse is passed over, and the search goes on.
        if (line.rfind(key + ":", 0) == 0) {
            // The stream skips the blanks after the colon and stops at the unit, so "VmHWM:
            // 5120 kB" gives 5120.
            std::istringstream value(line.substr(key.size() + 1));
            long number = 0;
            if (value >> number) {
                return number;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<ProcessUsage> ReadProcessUsage(pid_t pid) {
    std::ifstream stat(ProcFolder(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; the fields are counted after it.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    // Adding two skips the parenthesis and the space after it, so the first word read is the
    // state, field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // After the name come state (field 3) and so on; utime and stime are fields 14 and 15.
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int number = 3; number <= 15; ++number) {
        if (!(fields >> field)) {
            return std::nullopt;
        }
        if (number == 14) {
            utime = std::stoull(field);
        } else if (number == 15) {
            stime = std::stoull(field);
        }
    }
    ProcessUsage usage;
    // For example, utime 150 plus stime 50 at 100 ticks a second gives 2000 ms.
    usage.CpuMs =
        static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));

    std::error_code error;
    // Threads are summed one by one; one whose status or schedstat cannot be read adds nothing
    // instead of failing the call.
    for (const auto& task : std::filesystem::directory_iterator(ProcFolder(pid) + "/task", error)) {
        usage.VoluntarySwitches +=
            StatusField(task.path().string() + "/status", "voluntary_ctxt_switches").value_or(0);
        std::ifstream schedstat(task.path().string() + "/schedstat");
        unsigned long long runNs = 0;
        // Only the first number of schedstat, the time run in nanoseconds, is read.
        if (schedstat >> runNs) {
            usage.ScheduledCpuMs += static_cast<double>(runNs) / 1e6;
        }
    }
    // A task folder that could not be opened fails the whole reading, even though the stat figures
    // were read.
    if (error) {
        return std::nullopt;
    }
    return usage;
}

std::optional<long> ReadPeakRssKb(pid_t pid) {
    return StatusField(ProcFolder(pid) + "/status", "VmHWM");
}

std::optional<ResidentSet> ReadResidentSet(pid_t pid) {
    const std::string path = ProcFolder(pid) + "/status";
    const std::optional<long> total = StatusField(path, "VmRSS");
    const std::optional<long> anonymous = StatusField(path, "RssAnon");
    const std::optional<long> file = StatusField(path, "RssFile");
    const std::optional<long> shared = StatusField(path, "RssShmem");
    // All four fields are needed; if any one is missing, nothing is returned, never a partial set.
    if (!total || !anonymous || !file || !shared) {
        return std::nullopt;
    }
    return ResidentSet{*total, *anonymous, *file, *shared};
}
