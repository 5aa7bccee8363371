#include "SoundModulePlayer.h"

#include "FileDescriptor.h"
#include "SharedModule.h"
#include "SoundModule.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

enum class LoadState { NotStarted, Loading, Done };

// The module's player when the file is a sound module of this build; null otherwise. The
// version is checked before the entry is so much as looked up, and the entry must be a function.
ModuleSoundPlayer* MakePlayer(const SharedModule& module, const std::string& clientName,
                              int stopFd) {
    const auto* version = static_cast<const std::uint32_t*>(
        module.Object(SoundModuleVersionName, sizeof(SoundModuleVersion)));
    if (version == nullptr || *version != SoundModuleVersion) {
        return nullptr;
    }
    const auto make =
        reinterpret_cast<MakeSoundPlayerEntry>(module.Function(MakeSoundPlayerEntryName));
    return make != nullptr ? make(clientName.c_str(), stopFd) : nullptr;
}

} // namespace

struct SoundModulePlayer::Loader {
    Loader(std::string path, std::string client)
        : modulePath(std::move(path)), clientName(std::move(client)) {}

    // Runs once, in the warm-up thread or at the first play, and tells the waiting caller.
    void Load() {
        SharedModule loaded;
        std::unique_ptr<ModuleSoundPlayer> made;
        try {
            loaded = SharedModule(modulePath);
            made.reset(MakePlayer(loaded, clientName, stop.Get()));
        } catch (...) {
            // Without the module there is no sound, and the program goes on.
        }
        const std::lock_guard lock(mutex);
        if (made) {
            module = std::move(loaded);
            player = std::move(made);
        }
        state = LoadState::Done;
        done.notify_all();
    }

    // Whether the load has ended by the given time; runs it in the caller when nobody has.
    bool AwaitLoad(Clock::time_point until) {
        std::unique_lock lock(mutex);
        if (state == LoadState::NotStarted) {
            state = LoadState::Loading;
            lock.unlock();
            Load();
            return true;
        }
        return done.wait_until(lock, until, [this] { return state == LoadState::Done; });
    }

    // Whether no load runs by the given time.
    bool AwaitQuiet(Clock::time_point until) {
        std::unique_lock lock(mutex);
        return done.wait_until(lock, until, [this] { return state != LoadState::Loading; });
    }

    const std::string modulePath;
    const std::string clientName;
    // Set before the load starts, read-only from then on.
    FileDescriptor stop;
    std::mutex mutex;
    std::condition_variable done;
    LoadState state = LoadState::NotStarted;
    // Written by the load under the mutex; from Done on used by the caller alone.
    SharedModule module;
    // Made by the module, so it goes before the module is closed.
    std::unique_ptr<ModuleSoundPlayer> player;
};

SoundModulePlayer::SoundModulePlayer(std::string modulePath, std::string clientName)
    : loader_(std::make_shared<Loader>(std::move(modulePath), std::move(clientName))) {}

SoundModulePlayer::~SoundModulePlayer() {
    if (!warmUp_.joinable()) {
        return;
    }
    // A warm-up's connect gives up within the grace, or at once after a stop; then the thread
    // ends. Beyond that it is stuck where nothing can end it, and it keeps the loader alive.
    if (loader_->AwaitQuiet(Clock::now() + SoundPlayGrace)) {
        warmUp_.join();
    } else {
        warmUp_.detach();
    }
}

void SoundModulePlayer::StopPlaysWhenReadable(int fd) {
    loader_->stop = FileDescriptor::DuplicateOf(fd);
}

void SoundModulePlayer::WarmUp() {
    {
        const std::lock_guard lock(loader_->mutex);
        if (loader_->state != LoadState::NotStarted) {
            return;
        }
        loader_->state = LoadState::Loading;
    }
    try {
        warmUp_ = std::thread([loader = loader_] { loader->Load(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first play loads the module itself.
        const std::lock_guard lock(loader_->mutex);
        loader_->state = LoadState::NotStarted;
    }
}

void SoundModulePlayer::PlaySync(const std::string& path) {
    const Clock::time_point calledAt = Clock::now();
    // The wait for the warm-up is part of the play's time; whatever the sound's length, the
    // grace is left of it. A warm-up that takes longer costs this sound, not the window.
    if (!loader_->AwaitLoad(calledAt + SoundPlayGrace)) {
        return;
    }
    if (loader_->player) {
        loader_->player->PlaySync(path, calledAt);
    }
}
