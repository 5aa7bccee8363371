#include "PulseConnection.h"

#include "QuietPulseLog.h"

#include <algorithm>
#include <pulse/context.h>
#include <pulse/mainloop.h>

namespace {

// The longest single wait inside the loop; the deadline is checked again after each.
constexpr std::chrono::microseconds MaxPollTime = std::chrono::seconds(1);
// Rounds of the loop that SendPending runs, none of them waiting: what is queued goes out in the
// first, the rest is room for a socket that takes it in parts.
constexpr int MaxSendRounds = 4;

} // namespace

// Watches the stop descriptor from inside the loop; the descriptor is never read, so a stop
// stays in force for every later wait as well.
struct PulseConnection::StopWatch {
    StopWatch(pa_mainloop_api* api, int fd) : api_(api) {
        if (fd >= 0) {
            event_ = api_->io_new(api_, fd, PA_IO_EVENT_INPUT, OnReadable, this);
        }
    }
    ~StopWatch() {
        if (event_ != nullptr) {
            api_->io_free(event_);
        }
    }
    StopWatch(const StopWatch&) = delete;
    StopWatch& operator=(const StopWatch&) = delete;

    static void OnReadable(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* watch) {
        static_cast<StopWatch*>(watch)->stopped = true;
    }

    bool stopped = false;

private:
    pa_mainloop_api* api_;
    pa_io_event* event_ = nullptr;
};

void PulseConnection::LoopFree::operator()(pa_mainloop* loop) const {
    pa_mainloop_free(loop);
}

void PulseConnection::ContextRelease::operator()(pa_context* context) const {
    pa_context_disconnect(context);
    pa_context_unref(context);
}

PulseConnection::PulseConnection(const std::string& clientName, int stopFd) {
    QuietPulseLog();
    loop_.reset(pa_mainloop_new());
    if (!loop_) {
        return;
    }
    pa_mainloop_api* api = pa_mainloop_get_api(loop_.get());
    stopWatch_ = std::make_unique<StopWatch>(api, stopFd);
    context_.reset(pa_context_new(api, clientName.c_str()));
}

PulseConnection::~PulseConnection() = default;

bool PulseConnection::Connect(Deadline deadline) {
    // Starting a server on demand would wait for it without any deadline; a desktop that has
    // one runs it already.
    if (!context_ ||
        pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return false;
    }
    return RunUntil(
        [this] {
            return pa_context_get_state(context_.get()) == PA_CONTEXT_READY ? Step::Done
                                                                            : Step::Wait;
        },
        deadline);
}

bool PulseConnection::IsReady() const {
    return context_ && pa_context_get_state(context_.get()) == PA_CONTEXT_READY;
}

void PulseConnection::SendPending() {
    for (int round = 0;
         round < MaxSendRounds && IsReady() && pa_context_is_pending(context_.get()) > 0; ++round) {
        if (pa_mainloop_iterate(loop_.get(), 0, nullptr) < 0) {
            return;
        }
    }
}

bool PulseConnection::RunUntil(const std::function<Step()>& step, Deadline deadline) {
    if (!context_) {
        return false;
    }
    for (;;) {
        if (stopWatch_->stopped || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_.get()))) {
            return false;
        }
        switch (step()) {
        case Step::Done:
            return true;
        case Step::Failed:
            return false;
        case Step::Wait:
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        const auto timeout = std::min(left, MaxPollTime);
        if (pa_mainloop_prepare(loop_.get(), static_cast<int>(timeout.count())) < 0 ||
            pa_mainloop_poll(loop_.get()) < 0 || pa_mainloop_dispatch(loop_.get()) < 0) {
            return false;
        }
    }
}
