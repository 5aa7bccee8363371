#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct pa_context;
struct pa_mainloop;

using Deadline = std::chrono::steady_clock::time_point;

// A connection to the user's sound server, driven by a main loop of our own so that no wait on
// the server lasts beyond a deadline, and so that a stop descriptor turning readable (a
// termination signal has come) ends every wait at once.
class PulseConnection {
public:
    enum class Step { Wait, Done, Failed };

    // stopFd may be -1: then only the deadlines end a wait early.
    PulseConnection(const std::string& clientName, int stopFd);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects and waits until the server has accepted the client. A server that is not there
    // fails at once; this never starts one.
    bool Connect(Deadline deadline);

    pa_context* Context() const { return context_.get(); }

    // Whether the server had accepted the client when the loop last ran. Between plays nobody
    // runs the loop, so a server that went away since is only noticed by the next wait.
    bool IsReady() const;

    // Sends what is queued for the server, such as the end of a stream, without waiting for it.
    // Between plays nobody runs the loop, and a stream whose end stayed queued would keep the
    // server's sound device from ever going idle.
    void SendPending();

    // Runs the loop, asking step after every round, until it says Done (true) or Failed, the
    // connection breaks, the deadline passes or the stop descriptor turns readable (false).
    bool RunUntil(const std::function<Step()>& step, Deadline deadline);

private:
    struct LoopFree {
        void operator()(pa_mainloop* loop) const;
    };
    struct ContextRelease {
        void operator()(pa_context* context) const;
    };
    struct StopWatch;

    std::unique_ptr<pa_mainloop, LoopFree> loop_;
    std::unique_ptr<StopWatch> stopWatch_;
    std::unique_ptr<pa_context, ContextRelease> context_;
};
