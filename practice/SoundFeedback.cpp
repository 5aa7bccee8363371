#include "SoundFeedback.h"

namespace {

// The path of the set's file at index, or no path when the index lies outside the set.
std::string PathAt(const TSoundSet& set, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= set.Files.size()) {
        return {};
    }
    return set.Files[static_cast<size_t>(index)];
}

} // namespace

SoundFeedback::SoundFeedback(const PracticeSettings& settings, bool& inputLocked, SoundSets& sets,
                             RandomSource& random, SoundPlayer& player, FeedbackWindow& window,
                             AfterSoundDelay& delay)
    : settings_(settings), inputLocked_(inputLocked), sets_(sets), random_(random), player_(player),
      window_(window), delay_(delay) {}

void SoundFeedback::PlayCorrectFeedback() {
    if (!settings_.SoundEnabled) {
        return;
    }
    PlayLocked([this] { return DrawAvoidingLast(sets_.CorrectSounds); });
}

void SoundFeedback::PlayIncorrectFeedback() {
    if (!settings_.SoundEnabled) {
        return;
    }
    PlayLocked([this] { return DrawAvoidingLast(sets_.IncorrectSounds); });
}

void SoundFeedback::PlayErrorFeedback() {
    // The learner always hears that Enter found no answer, whatever the sound switch says.
    PlayLocked([this] { return PathAt(sets_.ErrorSounds, 0); });
}

void SoundFeedback::PlayExitSound() {
    TSoundSet& set = sets_.ExitSounds;
    if (!settings_.SoundEnabled || set.Count <= 0) {
        return;
    }
    set.Index = random_.RandomBelow(set.Count);
    const std::string path = PathAt(set, set.Index);
    if (!path.empty()) {
        player_.PlaySync(path);
    }
}

std::string SoundFeedback::DrawAvoidingLast(TSoundSet& set) {
    // An empty set has nothing to draw, and a single file has nothing to avoid: drawing until
    // the index differs from the last one would never end in either case.
    if (set.Count <= 0) {
        return {};
    }
    if (set.Count == 1) {
        set.Index = 0;
    } else {
        do {
            set.Index = random_.RandomBelow(set.Count);
        } while (set.Index == set.LastIndex);
    }
    set.LastIndex = set.Index;
    return PathAt(set, set.Index);
}

void SoundFeedback::PlayLocked(const std::function<std::string()>& choosePath) {
    playing_ = true;
    delay_.Stop();
    window_.SoundStarted();
    const std::string path = choosePath();
    // Locked before the sound starts, so that whatever queues up while it plays is dropped.
    inputLocked_ = true;
    if (!path.empty()) {
        player_.PlaySync(path);
    }
    playing_ = false;
    delay_.Start();
    window_.SoundEnded();
}
