#pragma once

// Starting the program under measurement: the environment of its private session, and the child
// process itself.

#include "PrivateSession.h"

#include <QString>

#include <chrono>
#include <csignal>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The environment of a private session, one run's fresh home, as posix_spawn takes it. A fresh
// home for each run, so that no settings, caches or font configuration written by an earlier
// run can speed up or slow down the next.
inline std::vector<std::string> RunEnvironment(const PrivateSession& session) {
    std::vector<std::string> variables;
    for (const QString& variable : session.Environment().toStringList()) {
        variables.push_back(variable.toStdString());
    }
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
