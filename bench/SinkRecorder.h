#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct pa_simple;

// Records a sound server's sink monitor in a thread of its own, in fragments of a few
// milliseconds, and tells when a sound first reached the sink. Each sample's time comes from
// the fragments' arrival: a fragment arrives only after the sink has rendered its last sample,
// so the earliest of "arrival minus the samples up to the fragment's end" over many fragments
// is the tightest bound on when sample zero was rendered, and every later sample follows at
// the sample rate. The sink renders in blocks of the latency its streams ask for, so a time is
// good to about one block and one fragment.
class SinkRecorder {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int Rate = 44100;

    SinkRecorder();
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // Records `source` of the server at `server` (a PULSE_SERVER address); returns once the
    // first fragment has arrived, or says why not.
    bool Start(const std::string& server, const std::string& source, std::string& error);
    // Ends the recording; what was recorded stays for FirstSoundAfter.
    void Stop();
    // Why the recording broke off before Stop, if it did.
    std::string Failure() const;

    // The time the first sample louder than silence reached the sink at or after `from`,
    // looking no further than `within`; nothing when all is silent or not yet recorded.
    std::optional<Clock::time_point> FirstSoundAfter(Clock::time_point from,
                                                     Clock::duration within) const;

private:
    struct Fragment {
        Clock::time_point Arrived;
        size_t End = 0;
    };
    struct StreamRelease {
        void operator()(pa_simple* stream) const;
    };

    void Record();
    // The earliest "arrival minus the samples up to the end" over the fragments that count.
    std::optional<Clock::time_point>
    EarliestOrigin(const std::function<bool(const Fragment&)>& counts) const;

    std::unique_ptr<pa_simple, StreamRelease> stream_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<float> samples_;
    std::vector<Fragment> fragments_;
    std::string failure_;
};
