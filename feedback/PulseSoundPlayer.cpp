#include "PulseSoundPlayer.h"

#include "MutedStandardError.h"

#include <fcntl.h>
#include <memory>
#include <pulse/simple.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The server keeps about this much queued ahead of playback, so the final drain, and with it
// the call, ends this soon after the sound itself.
constexpr pa_usec_t TargetLatencyUsec = 50'000;
constexpr sf_count_t FramesPerChunk = 2048;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }

private:
    int fd_;
};

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFileHandle = std::unique_ptr<SNDFILE, SoundFileCloser>;

struct StreamCloser {
    void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};
using StreamHandle = std::unique_ptr<pa_simple, StreamCloser>;

// Opens without blocking and only regular files, so that a FIFO or a device put in place of a
// sound file can never stall the window.
int OpenRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The MPEG decoder reports damaged frames on standard error by itself.
SNDFILE* OpenSoundFile(int fd, SF_INFO& info) {
    const MutedStandardError muted;
    return sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
}

sf_count_t ReadChunk(SNDFILE* file, std::vector<float>& chunk) {
    const MutedStandardError muted;
    return sf_readf_float(file, chunk.data(), FramesPerChunk);
}

// The client library complains on standard error about a run-time folder it does not like,
// and a sound server it starts on demand inherits standard error as well.
pa_simple* Connect(const std::string& clientName, const pa_sample_spec& sampleFormat,
                   const pa_buffer_attr& buffer) {
    const MutedStandardError muted;
    int error = 0;
    return pa_simple_new(nullptr, clientName.c_str(), PA_STREAM_PLAYBACK, nullptr, "feedback",
                         &sampleFormat, nullptr, &buffer, &error);
}

} // namespace

PulseSoundPlayer::PulseSoundPlayer(std::string clientName) : clientName_(std::move(clientName)) {}

void PulseSoundPlayer::PlaySync(const std::string& path) {
    // A failed play only means that no sound is heard; nothing may escape into the window.
    try {
        Play(path);
    } catch (...) {
    }
}

void PulseSoundPlayer::Play(const std::string& path) {
    const FileDescriptor fd(OpenRegularFile(path));
    if (fd.Get() < 0) {
        return;
    }
    SF_INFO info{};
    // The descriptor stays ours; it is closed after the decoder has let go of it.
    const SoundFileHandle file(OpenSoundFile(fd.Get(), info));
    // Checked before narrowing to the server's 8-bit channel count.
    if (!file || info.channels <= 0 || info.channels > static_cast<int>(PA_CHANNELS_MAX) ||
        info.samplerate <= 0) {
        return;
    }

    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_FLOAT32NE;
    sampleFormat.rate = static_cast<uint32_t>(info.samplerate);
    sampleFormat.channels = static_cast<uint8_t>(info.channels);
    if (!pa_sample_spec_valid(&sampleFormat)) {
        return;
    }

    const auto channels = static_cast<size_t>(info.channels);
    std::vector<float> chunk(static_cast<size_t>(FramesPerChunk) * channels);
    sf_count_t frames = ReadChunk(file.get(), chunk);
    // Decode before connecting: a file without a single frame never touches the server.
    if (frames <= 0) {
        return;
    }

    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(TargetLatencyUsec, &sampleFormat));
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);

    int error = 0;
    const StreamHandle stream(Connect(clientName_, sampleFormat, buffer));
    if (!stream) {
        return;
    }
    while (frames > 0) {
        const size_t bytes = static_cast<size_t>(frames) * channels * sizeof(float);
        if (pa_simple_write(stream.get(), chunk.data(), bytes, &error) < 0) {
            return;
        }
        frames = ReadChunk(file.get(), chunk);
    }
    pa_simple_drain(stream.get(), &error);
}
