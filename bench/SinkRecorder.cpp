#include "SinkRecorder.h"

#include <algorithm>
#include <cmath>
#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

// Small fragments, asked for as the stream's latency, make the sink render in blocks as short.
constexpr size_t FragmentFrames = SinkRecorder::Rate * 2 / 1000;
// Far below the tone's level, far above the exact zeros of a sink with nothing to play.
constexpr float SilenceLevel = 0.01f;
constexpr auto StartTimeout = std::chrono::seconds(10);
// How far from a moment the fragments that place it in the recording may lie.
constexpr auto OriginWindow = std::chrono::seconds(1);
// The search for a sound begins this much before the moment's place, as that place is good to
// a few milliseconds only; every sound before it has ended long before.
constexpr size_t SearchSlackFrames = SinkRecorder::Rate * 20 / 1000;

double SecondsOf(size_t frames) {
    return static_cast<double>(frames) / SinkRecorder::Rate;
}

SinkRecorder::Clock::duration DurationOf(double seconds) {
    return std::chrono::duration_cast<SinkRecorder::Clock::duration>(
        std::chrono::duration<double>(seconds));
}

} // namespace

void SinkRecorder::StreamRelease::operator()(pa_simple* stream) const {
    pa_simple_free(stream);
}

SinkRecorder::SinkRecorder() = default;

SinkRecorder::~SinkRecorder() {
    Stop();
}

bool SinkRecorder::Start(const std::string& server, const std::string& source, std::string& error) {
    pa_sample_spec format{};
    format.format = PA_SAMPLE_FLOAT32NE;
    format.rate = Rate;
    format.channels = 1;
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(FragmentFrames * sizeof(float));
    int code = 0;
    stream_.reset(pa_simple_new(server.c_str(), "kq-bench-recorder", PA_STREAM_RECORD,
                                source.c_str(), "sink monitor", &format, nullptr, &buffer, &code));
    if (!stream_) {
        error = std::string("cannot record the sink: ") + pa_strerror(code);
        return false;
    }
    thread_ = std::thread(&SinkRecorder::Record, this);
    const Clock::time_point deadline = Clock::now() + StartTimeout;
    while (Clock::now() < deadline) {
        {
            const std::lock_guard lock(mutex_);
            if (!fragments_.empty() || !failure_.empty()) {
                error = failure_;
                return failure_.empty();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    error = "the recording of the sink did not start";
    return false;
}

void SinkRecorder::Stop() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    stream_.reset();
}

std::string SinkRecorder::Failure() const {
    const std::lock_guard lock(mutex_);
    return failure_;
}

void SinkRecorder::Record() {
    std::vector<float> fragment(FragmentFrames);
    while (!stop_) {
        int code = 0;
        if (pa_simple_read(stream_.get(), fragment.data(), fragment.size() * sizeof(float), &code) <
            0) {
            const std::lock_guard lock(mutex_);
            failure_ = std::string("the recording of the sink broke off: ") + pa_strerror(code);
            return;
        }
        const Clock::time_point arrived = Clock::now();
        const std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), fragment.begin(), fragment.end());
        fragments_.push_back({arrived, samples_.size()});
    }
}

std::optional<SinkRecorder::Clock::time_point>
SinkRecorder::EarliestOrigin(const std::function<bool(const Fragment&)>& counts) const {
    std::optional<Clock::time_point> origin;
    for (const Fragment& fragment : fragments_) {
        if (counts(fragment)) {
            const Clock::time_point start = fragment.Arrived - DurationOf(SecondsOf(fragment.End));
            origin = origin ? std::min(*origin, start) : start;
        }
    }
    return origin;
}

std::optional<SinkRecorder::Clock::time_point>
SinkRecorder::FirstSoundAfter(Clock::time_point from, Clock::duration within) const {
    const std::lock_guard lock(mutex_);
    // Where the moment lies in the recording, from the fragments of the second before it.
    const std::optional<Clock::time_point> before = EarliestOrigin(
        [from](const Fragment& f) { return f.Arrived <= from && f.Arrived > from - OriginWindow; });
    if (!before || from < *before) {
        return std::nullopt;
    }
    const auto cue = static_cast<size_t>(
        std::floor(std::chrono::duration<double>(from - *before).count() * Rate));
    const size_t begin = cue > SearchSlackFrames ? cue - SearchSlackFrames : 0;
    const auto end =
        std::min(samples_.size(),
                 cue + static_cast<size_t>(std::chrono::duration<double>(within).count() * Rate));
    size_t onset = begin;
    while (onset < end && std::fabs(samples_[onset]) <= SilenceLevel) {
        ++onset;
    }
    if (onset == end) {
        return std::nullopt;
    }
    // The sound itself is placed with the fragments from its own on: when a stream starts, the
    // sink renders part of its buffer again, which the monitor may pass on twice, so the
    // fragments before the sound can count differently.
    const auto holder = std::find_if(fragments_.begin(), fragments_.end(),
                                     [onset](const Fragment& f) { return f.End > onset; });
    if (holder == fragments_.end()) {
        return std::nullopt;
    }
    const Clock::time_point heard = holder->Arrived;
    const std::optional<Clock::time_point> after =
        EarliestOrigin([onset, heard](const Fragment& f) {
            return f.End > onset && f.Arrived < heard + OriginWindow;
        });
    return *after + DurationOf(SecondsOf(onset));
}
