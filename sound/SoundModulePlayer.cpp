#include "SoundModulePlayer.h"

#include "SoundModule.h"

#include <system_error>
#include <utility>

SoundModulePlayer::SoundModulePlayer(std::string modulePath, std::string clientName)
    : modulePath_(std::move(modulePath)), clientName_(std::move(clientName)) {}

void SoundModulePlayer::StopPlaysWhenReadable(int fd) {
    stop_ = FileDescriptor::DuplicateOf(fd);
}

void SoundModulePlayer::WarmUp() {
    if (loadStarted_) {
        return;
    }
    loadStarted_ = true;
    try {
        warmUp_ = std::jthread([this] { Load(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first play loads the module itself.
        loadStarted_ = false;
    }
}

void SoundModulePlayer::PlaySync(const std::string& path) {
    if (warmUp_.joinable()) {
        warmUp_.join();
    }
    if (!loadStarted_) {
        loadStarted_ = true;
        Load();
    }
    if (player_) {
        player_->PlaySync(path);
    }
}

void SoundModulePlayer::Load() {
    try {
        SharedModule module(modulePath_);
        // The entry's type is the one the module is built with; both come from this checkout.
        const auto make =
            reinterpret_cast<MakeSoundPlayerEntry>(module.Symbol(MakeSoundPlayerEntryName));
        if (make == nullptr) {
            return;
        }
        std::unique_ptr<SoundPlayer> player(make(clientName_.c_str(), stop_.Get()));
        if (player) {
            module_ = std::move(module);
            player_ = std::move(player);
        }
    } catch (...) {
        // Without the module there is no sound, and the program goes on.
    }
}
