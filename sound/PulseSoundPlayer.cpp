#include "PulseSoundPlayer.h"

#include "MutedStandardError.h"
#include "PulseConnection.h"

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <pulse/channelmap.h>
#include <pulse/stream.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Step = PulseConnection::Step;

// How much of the sound the server holds ahead of playback. On a busy machine the player may
// wait a good while for the processor before it can top the buffer up; a buffer of a few
// hundred milliseconds outlasts that, where one of 50 ms broke the sound up. It does not delay
// the start: the file is decoded ahead and the first write fills the buffer at once. It is the
// stream's own buffer only, not the sound card's (no latency adjustment): the drain still ends
// with the sound, and a stop drops what is queued.
constexpr pa_usec_t BufferUsec = 400'000;
constexpr sf_count_t FramesPerChunk = 2048;
// A decoder that reports an absurd length must not overflow the clock.
constexpr double LongestSoundSeconds = 24 * 3600;

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFileHandle = std::unique_ptr<SNDFILE, SoundFileCloser>;

struct StreamRelease {
    void operator()(pa_stream* stream) const {
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
};
using StreamHandle = std::unique_ptr<pa_stream, StreamRelease>;

struct OperationRelease {
    void operator()(pa_operation* operation) const {
        pa_operation_cancel(operation);
        pa_operation_unref(operation);
    }
};
using OperationHandle = std::unique_ptr<pa_operation, OperationRelease>;

// Opens without blocking and only regular files, so that a FIFO or a device put in place of a
// sound file can never stall the window.
FileDescriptor OpenRegularFile(const std::string& path) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!fd.IsOpen() || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return fd;
}

// Whether the file starts the way MPEG audio does: with an ID3 tag or a frame's sync bits.
bool LooksLikeMpeg(int fd) {
    unsigned char start[3] = {};
    if (pread(fd, start, sizeof start, 0) != static_cast<ssize_t>(sizeof start)) {
        return false;
    }
    return (start[0] == 'I' && start[1] == 'D' && start[2] == '3') ||
           (start[0] == 0xFF && (start[1] & 0xE0) == 0xE0);
}

// Files with more channels than the server's default layouts know (7 and up) need a map of
// their own. The channel order of WAVE files is the one libsndfile hands out; beyond the 18
// channels that order names, the rest are auxiliary channels.
bool MakeChannelMap(int channels, pa_channel_map& map) {
    return pa_channel_map_init_extend(&map, static_cast<unsigned>(channels),
                                      PA_CHANNEL_MAP_WAVEEX) != nullptr;
}

Deadline PlayDeadline(const SF_INFO& info, std::chrono::steady_clock::time_point calledAt) {
    const double seconds =
        std::clamp(static_cast<double>(info.frames) / info.samplerate, 0.0, LongestSoundSeconds);
    return calledAt + SoundPlayGrace +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds));
}

// Feeds the decoded frames into its stream as fast as the server takes them, then drains.
class StreamFeeder {
public:
    StreamFeeder(SNDFILE* file, size_t channels, bool mpeg)
        : file_(file), mpeg_(mpeg), frameBytes_(channels * sizeof(float)),
          chunk_(static_cast<size_t>(FramesPerChunk) * channels) {}

    // Reads the first frames; false when the file has none.
    bool Start() {
        Read(FramesPerChunk);
        return pending_ > 0;
    }

    void FeedInto(StreamHandle stream) {
        Release();
        stream_ = std::move(stream);
    }

    // Lets go of the stream, and of a drain on it, before its connection goes.
    void Release() {
        drain_.reset();
        stream_.reset();
    }

    // Whether the server has taken the stream on; before that not a frame has gone out, so the
    // sound can still start from its beginning on another stream.
    bool Started() const { return started_; }

    Step operator()() {
        pa_stream* stream = stream_.get();
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
            return Step::Failed;
        }
        if (pa_stream_get_state(stream) != PA_STREAM_READY) {
            return Step::Wait;
        }
        started_ = true;
        if (drained_) {
            return Step::Done;
        }
        if (drain_) {
            return Step::Wait;
        }
        size_t writable = pa_stream_writable_size(stream);
        if (writable == static_cast<size_t>(-1)) {
            return Step::Failed;
        }
        while (pending_ > 0 && writable >= frameBytes_) {
            const auto frames = std::min(static_cast<size_t>(pending_), writable / frameBytes_);
            if (pa_stream_write(stream, chunk_.data() + offset_, frames * frameBytes_, nullptr, 0,
                                PA_SEEK_RELATIVE) < 0) {
                return Step::Failed;
            }
            writable -= frames * frameBytes_;
            offset_ += frames * (frameBytes_ / sizeof(float));
            pending_ -= static_cast<sf_count_t>(frames);
            if (pending_ == 0) {
                Read(FramesPerChunk);
            }
        }
        if (pending_ == 0) {
            drain_.reset(pa_stream_drain(stream, OnDrained, &drained_));
            if (!drain_) {
                return Step::Failed;
            }
        }
        return Step::Wait;
    }

private:
    static void OnDrained(pa_stream*, int, void* drained) { *static_cast<bool*>(drained) = true; }

    void Read(sf_count_t frames) {
        std::optional<MutedStandardError> muted;
        if (mpeg_) {
            muted.emplace();
        }
        pending_ = std::max<sf_count_t>(sf_readf_float(file_, chunk_.data(), frames), 0);
        offset_ = 0;
    }

    SNDFILE* file_;
    bool mpeg_;
    size_t frameBytes_;
    std::vector<float> chunk_;
    size_t offset_ = 0;
    sf_count_t pending_ = 0;
    bool started_ = false;
    StreamHandle stream_;
    bool drained_ = false;
    // Declared after stream_ and drained_: cancelled before the stream it waits on and the
    // flag it would set go away.
    OperationHandle drain_;
};

struct StreamFormat {
    pa_sample_spec sample{};
    pa_channel_map channels{};
};

// Opens a stream on the connection and feeds it to its end; false when that fails, the
// deadline passes or the stop descriptor turns readable.
bool PlayOnce(PulseConnection& connection, StreamFeeder& feeder, const StreamFormat& format,
              Deadline deadline) {
    StreamHandle stream(
        pa_stream_new(connection.Context(), "feedback", &format.sample, &format.channels));
    if (!stream) {
        return false;
    }
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(BufferUsec, &format.sample));
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(stream.get(), nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr,
                                   nullptr) < 0) {
        return false;
    }
    feeder.FeedInto(std::move(stream));
    return connection.RunUntil(std::ref(feeder), deadline);
}

Deadline ConnectDeadline() {
    return std::chrono::steady_clock::now() + SoundPlayGrace;
}

} // namespace

PulseSoundPlayer::PulseSoundPlayer(std::string clientName) : clientName_(std::move(clientName)) {}

void PulseSoundPlayer::StopPlaysWhenReadable(int fd) {
    stop_ = FileDescriptor::DuplicateOf(fd);
}

void PulseSoundPlayer::Connect() {
    try {
        ReadyConnection(ConnectDeadline());
    } catch (...) {
    }
}

void PulseSoundPlayer::PlaySync(const std::string& path) {
    PlaySync(path, std::chrono::steady_clock::now());
}

void PulseSoundPlayer::PlaySync(const std::string& path,
                                std::chrono::steady_clock::time_point calledAt) {
    // A failed play only means that no sound is heard; nothing may escape into the window.
    try {
        Play(path, calledAt);
    } catch (...) {
    }
}

PulseConnection* PulseSoundPlayer::ReadyConnection(Deadline deadline) {
    if (connection_ && connection_->IsReady()) {
        return connection_.get();
    }
    connection_.reset();
    auto connection = std::make_unique<PulseConnection>(clientName_, stop_.Get());
    if (!connection->Connect(deadline)) {
        return nullptr;
    }
    connection_ = std::move(connection);
    return connection_.get();
}

void PulseSoundPlayer::Play(const std::string& path,
                            std::chrono::steady_clock::time_point calledAt) {
    const FileDescriptor fd = OpenRegularFile(path);
    if (!fd.IsOpen()) {
        return;
    }
    SF_INFO info{};
    // The MPEG decoder below libsndfile reports damaged frames on standard error, and libsndfile
    // leaves no way to hand it its quiet flag: only for such a file standard error is muted.
    const bool mpeg = LooksLikeMpeg(fd.Get());
    // The descriptor stays ours; it is closed after the decoder has let go of it.
    const SoundFileHandle file([&] {
        std::optional<MutedStandardError> muted;
        if (mpeg) {
            muted.emplace();
        }
        return sf_open_fd(fd.Get(), SFM_READ, &info, SF_FALSE);
    }());
    // Checked before narrowing to the server's 8-bit channel count.
    if (!file || info.channels <= 0 || info.channels > static_cast<int>(PA_CHANNELS_MAX) ||
        info.samplerate <= 0) {
        return;
    }
    const Deadline deadline = PlayDeadline(info, calledAt);

    StreamFormat format;
    format.sample.format = PA_SAMPLE_FLOAT32NE;
    format.sample.rate = static_cast<uint32_t>(info.samplerate);
    format.sample.channels = static_cast<uint8_t>(info.channels);
    if (!pa_sample_spec_valid(&format.sample) || !MakeChannelMap(info.channels, format.channels)) {
        return;
    }

    StreamFeeder feeder(file.get(), static_cast<size_t>(info.channels),
                        mpeg || (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG);
    // Decode before connecting: a file without a single frame never touches the server.
    if (!feeder.Start()) {
        return;
    }
    const bool kept = connection_ && connection_->IsReady();
    PulseConnection* connection = ReadyConnection(deadline);
    if (connection == nullptr) {
        return;
    }
    const bool played = PlayOnce(*connection, feeder, format, deadline);
    // Between plays nobody runs the loop, so a server that went away or restarted since the
    // last play shows only now. When that broke the kept connection before a single frame went
    // out, the sound is still owed: once more on a new connection, within the same deadline.
    if (!played && kept && !feeder.Started() && !connection->IsReady()) {
        feeder.Release();
        connection = ReadyConnection(deadline);
        if (connection == nullptr) {
            return;
        }
        PlayOnce(*connection, feeder, format, deadline);
    }
    // The connection stays for the next play; the stream goes now, and the server learns so now.
    feeder.Release();
    connection->SendPending();
}
