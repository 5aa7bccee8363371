#pragma once

// The test tone the sound benchmarks play: written with libsndfile, 44.1 kHz stereo.

#include <cmath>
#include <memory>
#include <numbers>
#include <sndfile.h>
#include <string>
#include <vector>

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

constexpr int ToneRate = 44100;
constexpr int ToneChannels = 2;
constexpr double ToneHz = 440.0;
constexpr double ToneAmplitude = 0.3;

// A cosine, so that the very first sample is at the tone's full level and the moment it
// reaches the sink is plain to see in a recording.
inline bool WriteTone(const std::string& path, int format, double seconds) {
    SF_INFO info{};
    info.samplerate = ToneRate;
    info.channels = ToneChannels;
    info.format = format;
    SoundFile file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) {
        return false;
    }
    const auto frames = static_cast<sf_count_t>(std::lround(ToneRate * seconds));
    std::vector<float> samples(static_cast<size_t>(frames) * ToneChannels);
    for (size_t frame = 0; frame < static_cast<size_t>(frames); ++frame) {
        const auto value =
            static_cast<float>(ToneAmplitude * std::cos(2.0 * std::numbers::pi * ToneHz *
                                                        static_cast<double>(frame) / ToneRate));
        for (size_t channel = 0; channel < ToneChannels; ++channel) {
            samples[frame * ToneChannels + channel] = value;
        }
    }
    return sf_writef_float(file.get(), samples.data(), frames) == frames;
}
