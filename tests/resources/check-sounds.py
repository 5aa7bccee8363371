#!/usr/bin/env python3
"""The default sounds as make-sounds.py promises them, and its loudness meter against the
reference signals of EBU Tech 3341 (mono, so 3.01 LU below the stereo figures)."""

import math
import os
import runpy
import unittest
import wave

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
SOUNDS = runpy.run_path(os.path.join(RESOURCES, "make-sounds.py"))
RATE = SOUNDS["RATE"]
integrated_loudness = SOUNDS["integrated_loudness"]


def sine(dbfs, seconds, frequency=997.0):
    amplitude = 10.0 ** (dbfs / 20.0)
    return [amplitude * math.sin(2.0 * math.pi * frequency * i / RATE)
            for i in range(int(seconds * RATE))]


def read_wave(path):
    with wave.open(path, "rb") as file:
        frames = file.readframes(file.getnframes())
        shape = (file.getnchannels(), file.getsampwidth(), file.getframerate())
    samples = [int.from_bytes(frames[i:i + 2], "little", signed=True) / 32767.0
               for i in range(0, len(frames), 2)]
    return shape, samples


class LoudnessMeter(unittest.TestCase):
    def test_reference_tones(self):
        # (name, signal, loudness in LUFS)
        cases = [
            ("1 kHz at -23 dBFS", sine(-23.0, 20.0), -26.01),
            ("1 kHz at -33 dBFS", sine(-33.0, 20.0), -36.01),
            # The quiet parts lie more than 10 LU below and fall to the relative gate.
            ("-36, -23, -36 dBFS", sine(-36.0, 10.0) + sine(-23.0, 60.0) + sine(-36.0, 10.0),
             -26.01),
            # The quietest parts fall to the absolute gate as well.
            ("-72, -36, -23, -36, -72 dBFS",
             sine(-72.0, 10.0) + sine(-36.0, 10.0) + sine(-23.0, 60.0) + sine(-36.0, 10.0)
             + sine(-72.0, 10.0), -26.01),
            # Loudness averages power, not levels.
            ("-26, -20, -26 dBFS", sine(-26.0, 20.0) + sine(-20.0, 20.1) + sine(-26.0, 20.0),
             -26.01),
        ]
        for name, signal, expected in cases:
            with self.subTest(name):
                self.assertAlmostEqual(
                    integrated_loudness(signal, followed_by_silence=False), expected, delta=0.1)

    def test_k_weighting_hears_bass_less_and_treble_more(self):
        middle = integrated_loudness(sine(-23.0, 3.0, 1000.0), followed_by_silence=False)
        bass = integrated_loudness(sine(-23.0, 3.0, 30.0), followed_by_silence=False)
        treble = integrated_loudness(sine(-23.0, 3.0, 5000.0), followed_by_silence=False)
        self.assertLess(bass, middle - 3.0)
        self.assertGreater(treble, middle + 3.0)


class DefaultSounds(unittest.TestCase):
    def test_files_are_the_ones_the_script_makes(self):
        folder = os.path.join(RESOURCES, "SoundFiles")
        found = sorted(os.path.relpath(os.path.join(root, name), folder)
                       for root, _, names in os.walk(folder) for name in names)
        self.assertEqual(found, sorted(SOUNDS["SOUNDS"]))

    def test_one_loudness_short_and_unclipped(self):
        for name in SOUNDS["SOUNDS"]:
            with self.subTest(name):
                shape, samples = read_wave(os.path.join(RESOURCES, "SoundFiles", name))
                self.assertEqual(shape, (1, 2, RATE))
                self.assertLess(len(samples), 0.6 * RATE)
                self.assertAlmostEqual(integrated_loudness(samples), SOUNDS["TARGET_LUFS"],
                                       delta=0.1)
                peak = 20.0 * math.log10(max(abs(v) for v in samples))
                self.assertLessEqual(peak, SOUNDS["MAX_PEAK_DBFS"])


if __name__ == "__main__":
    unittest.main()
