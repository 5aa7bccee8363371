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
SinkRecorder::FirstSoundAfter(Clock::time_point from, Clock::duration within) const {
    const std::lock_guard lock(mutex_);
    // Only fragments near the moment count, so that a fragment the recorder lost long before
    // cannot shift the clock.
    const Clock::time_point last = from + within + std::chrono::seconds(1);
    std::optional<Clock::time_point> firstSample;
    for (const Fragment& fragment : fragments_) {
        if (fragment.Arrived < from - std::chrono::seconds(1) || fragment.Arrived > last) {
            continue;
        }
        const Clock::time_point start = fragment.Arrived - DurationOf(SecondsOf(fragment.End));
        firstSample = firstSample ? std::min(*firstSample, start) : start;
    }
    if (!firstSample || from < *firstSample) {
        return std::nullopt;
    }
    const double fromSeconds = std::chrono::duration<double>(from - *firstSample).count();
    const auto begin = static_cast<size_t>(std::floor(fromSeconds * Rate));
    const auto end =
        std::min(samples_.size(),
                 begin + static_cast<size_t>(std::chrono::duration<double>(within).count() * Rate));
    for (size_t index = begin; index < end; ++index) {
        if (std::fabs(samples_[index]) > SilenceLevel) {
            return *firstSample + DurationOf(SecondsOf(index));
        }
    }
    return std::nullopt;
}
