#!/usr/bin/env python3
"""Synthesises kopfquiz's default feedback sounds and writes them beside this script.

The program plays a random file from SoundFiles/Correct, Incorrect, Exit and
Error. Each sound here is built from sine partials with its own envelope, so
the set can be rebuilt anywhere with the standard library alone:

    python3 resources/make-sounds.py

Every file is mono, 16-bit, 22050 Hz and shorter than 0.6 s: the window is
locked while a feedback sound plays, so it must stay short. Each note starts
and ends on a smooth ramp and the whole file fades in and out, so nothing
clicks.

All seven are scaled to one integrated loudness (EBU R 128: ITU-R BS.1770
K-weighting and gating), so a wrong answer sounds no louder than a right one.
The sounds are shorter than one 400 ms gating block, so each is measured as it
is heard: followed by silence. Peak normalisation would not do: a low, round
tone with the same peak as a bright chime sounds louder. The script prints the
loudness and the peak of each file it writes.
"""

import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))

RATE = 22050
# Integrated loudness of every sound, in LUFS. Loud enough to be heard over a quiet room at a
# normal volume setting, and low enough that no sound peaks above MAX_PEAK_DBFS.
TARGET_LUFS = -18.0
MAX_PEAK_DBFS = -1.0
FILE_FADE_IN = 0.004
FILE_FADE_OUT = 0.08
NOTE_RELEASE = 0.015

# Equal-tempered pitches in Hz.
C4, D4, E4, G4, C5, E5, F5, G5, A5, C6, E6, G6 = (
    261.63, 293.66, 329.63, 392.00, 523.25, 659.26, 698.46, 783.99, 880.00, 1046.50, 1318.51,
    1567.98)

# Partials (multiple of the pitch, relative level): a bell-like chime with a
# touch of brightness, and a round, nearly pure tone for the gentle sounds.
CHIME = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05))
ROUND = ((1, 1.0), (2, 0.12))


def raised_cosine(x):
    """0 at x <= 0, 1 at x >= 1, smooth in between."""
    x = min(1.0, max(0.0, x))
    return 0.5 - 0.5 * math.cos(math.pi * x)


class Track:
    def __init__(self, length):
        self.samples = [0.0] * int(length * RATE)

    def note(self, pitch, start, length, level=1.0, partials=CHIME, decay=0.25, attack=0.005,
             end_pitch=None):
        """Adds one note; with `end_pitch` it glides there over its length.

        Higher partials fade faster than the fundamental, as on a struck bar.
        """
        first = int(start * RATE)
        count = min(int(length * RATE), len(self.samples) - first)
        phase = 0.0
        for i in range(count):
            t = i / RATE
            if end_pitch is None:
                frequency = pitch
            else:
                frequency = pitch * (end_pitch / pitch) ** (t / length)
            phase += 2.0 * math.pi * frequency / RATE
            envelope = (raised_cosine(t / attack) * raised_cosine((length - t) / NOTE_RELEASE)
                        * level)
            value = sum(weight * math.exp(-t * multiple / decay) * math.sin(phase * multiple)
                        for multiple, weight in partials)
            self.samples[first + i] += envelope * value

    def finished(self):
        """Fades the ends and scales the whole to the target loudness."""
        n = len(self.samples)
        out = []
        for i, value in enumerate(self.samples):
            t = i / RATE
            out.append(value * raised_cosine(t / FILE_FADE_IN)
                       * raised_cosine((n - 1 - i) / RATE / FILE_FADE_OUT))
        scale = 10.0 ** ((TARGET_LUFS - integrated_loudness(out)) / 20.0)
        return [v * scale for v in out]


def biquad(samples, b, a):
    """Direct form I filter with a[0] == 1."""
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in samples:
        y = b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def k_weighted(samples):
    """BS.1770's K-weighting at RATE: a high shelf for the head's effect, then a high-pass.

    The standard gives the coefficients for 48 kHz; these are the same analogue filters
    brought to RATE by the bilinear transform.
    """
    k = math.tan(math.pi * 1681.974450955533 / RATE)
    q = 0.7071752369554196
    vh = 10.0 ** (3.999843853973347 / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf_b = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
               (vh - vb * k / q + k * k) / a0)
    shelf_a = (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / RATE)
    q = 0.5003270373238773
    a0 = 1.0 + k / q + k * k
    high_pass_a = (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return biquad(biquad(samples, shelf_b, shelf_a), (1.0, -2.0, 1.0), high_pass_a)


def integrated_loudness(samples, followed_by_silence=True):
    """Gated loudness in LUFS of a mono signal, by default followed by one gating block of
    silence so that a sound shorter than a block is measured as it is heard."""
    block = int(0.4 * RATE)
    step = block // 4
    weighted = k_weighted(list(samples) + [0.0] * (block if followed_by_silence else 0))
    powers = []
    for start in range(0, len(weighted) - block + 1, step):
        powers.append(sum(v * v for v in weighted[start:start + block]) / block)

    def loudness(power):
        return -0.691 + 10.0 * math.log10(power)

    audible = [p for p in powers if p > 0.0 and loudness(p) > -70.0]
    relative_gate = loudness(sum(audible) / len(audible)) - 10.0
    gated = [p for p in audible if loudness(p) > relative_gate]
    return loudness(sum(gated) / len(gated))


def rising_chime():
    """C major triad struck upwards: the plain right answer."""
    track = Track(0.55)
    for k, pitch in enumerate((C5, E5, G5)):
        track.note(pitch, 0.07 * k, 0.55 - 0.07 * k, level=0.8 + 0.1 * k)
    return track


def bright_arpeggio():
    """A quicker, higher C major arpeggio for variety."""
    track = Track(0.5)
    for k, pitch in enumerate((G5, C6, E6, G6)):
        track.note(pitch, 0.05 * k, 0.5 - 0.05 * k, level=0.7, decay=0.18)
    return track


def two_bells():
    """A pick-up note, then an F major chord rung together."""
    track = Track(0.55)
    track.note(F5, 0.0, 0.2, level=0.8, decay=0.15)
    for pitch in (A5, C6, F5 * 2):
        track.note(pitch, 0.12, 0.43, level=0.6, decay=0.22)
    return track


def low_fall():
    """Two round low notes falling a major third: gentle, not a buzzer."""
    track = Track(0.55)
    track.note(E4, 0.0, 0.24, partials=ROUND, decay=0.5, attack=0.02)
    track.note(C4, 0.2, 0.35, partials=ROUND, decay=0.4, attack=0.02)
    return track


def soft_slide():
    """A round tone gliding down a fourth, with its octave below."""
    track = Track(0.5)
    track.note(G4, 0.0, 0.5, partials=ROUND, decay=0.6, attack=0.03, end_pitch=D4)
    track.note(G4 / 2, 0.0, 0.5, level=0.3, partials=ROUND, decay=0.6, attack=0.03,
               end_pitch=D4 / 2)
    return track


def goodbye_chord():
    """C major broken downwards into a soft held chord."""
    track = Track(0.58)
    for k, pitch in enumerate((G4, E4, C4)):
        track.note(pitch, 0.06 * k, 0.58 - 0.06 * k, level=0.7, partials=ROUND, decay=0.35,
                   attack=0.01)
    track.note(C5, 0.18, 0.4, level=0.35, partials=ROUND, decay=0.3)
    return track


def double_blip():
    """Two short plucked blips on one pitch: neither praise nor blame."""
    track = Track(0.2)
    for start in (0.0, 0.11):
        track.note(E5, start, 0.07, partials=ROUND, decay=0.04, attack=0.004)
    return track


SOUNDS = {
    "Correct/rising-chime.wav": rising_chime,
    "Correct/bright-arpeggio.wav": bright_arpeggio,
    "Correct/two-bells.wav": two_bells,
    "Incorrect/low-fall.wav": low_fall,
    "Incorrect/soft-slide.wav": soft_slide,
    "Exit/goodbye-chord.wav": goodbye_chord,
    "Error/double-blip.wav": double_blip,
}


def write_wave(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767))))
                      for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    for name, make in SOUNDS.items():
        samples = make().finished()
        peak = 20.0 * math.log10(max(abs(v) for v in samples))
        if peak > MAX_PEAK_DBFS:
            raise SystemExit(f"{name}: peak {peak:.1f} dBFS at {TARGET_LUFS} LUFS is too high")
        write_wave(os.path.join(HERE, "SoundFiles", name), samples)
        print(f"{name}: {integrated_loudness(samples):.1f} LUFS, peak {peak:.1f} dBFS")


if __name__ == "__main__":
    main()
