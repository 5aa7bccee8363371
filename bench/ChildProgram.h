#pragma once

// Starting the program under measurement: a fresh home for each run, its environment, and the
// child process itself.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// A HOME of its own for one run, so that no settings, caches or font configuration written by
// an earlier run can speed up or slow down the next.
class FreshHome {
public:
    FreshHome() {
        char pattern[] = "/tmp/kq-bench-home-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            path_ = pattern;
            std::filesystem::create_directory(path_ + "/runtime");
            chmod((path_ + "/runtime").c_str(), S_IRWXU);
        }
    }
    ~FreshHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;

    bool Valid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// This process's environment with HOME and the per-user folders pointed into the fresh home.
// The sound server address is the given one; without one it points nowhere, so that nothing a
// program plays can start a sound server that outlives the run.
inline std::vector<std::string> RunEnvironment(const FreshHome& home,
                                               const std::string& soundServer = {}) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "HOME" && name != "XDG_RUNTIME_DIR" && name != "XDG_CONFIG_HOME" &&
            name != "XDG_CACHE_HOME" && name != "XDG_DATA_HOME" && name != "PULSE_SERVER") {
            variables.push_back(entry);
        }
    }
    variables.push_back("HOME=" + home.Path());
    variables.push_back("XDG_RUNTIME_DIR=" + home.Path() + "/runtime");
    variables.push_back("PULSE_SERVER=" + (soundServer.empty()
                                               ? "unix:" + home.Path() + "/no-sound-server"
                                               : soundServer));
    return variables;
}

// A started program that is killed and reaped when it goes out of scope unless it has ended.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(std::string path, std::vector<std::string> variables) {
        std::vector<char*> environment;
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        std::vector<char*> arguments{path.data(), nullptr};
        return posix_spawn(&pid_, path.c_str(), nullptr, nullptr, arguments.data(),
                           environment.data()) == 0;
    }
    pid_t Pid() const { return pid_; }

    bool Running() {
        if (!ended_ && wait4(pid_, &status_, WNOHANG, &usage_) == pid_) {
            ended_ = true;
        }
        return !ended_;
    }

    // The largest resident set the program had over its whole run, once it has ended.
    std::optional<long> PeakRssKb() const {
        return ended_ ? std::optional<long>(usage_.ru_maxrss) : std::nullopt;
    }

    // The exit code once the program has ended by itself within timeout; nothing when it had
    // to be killed or ended by a signal.
    std::optional<int> WaitForExit(std::chrono::steady_clock::duration timeout) {
        const std::chrono::steady_clock::time_point deadline =
            std::chrono::steady_clock::now() + timeout;
        while (Running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended_ || !WIFEXITED(status_)) {
            return std::nullopt;
        }
        return WEXITSTATUS(status_);
    }

private:
    pid_t pid_ = 0;
    bool ended_ = false;
    int status_ = 0;
    rusage usage_{};
};
