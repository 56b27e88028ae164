#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/Audio as 16-bit mono WAV files.

    python3 tools/soundgen/soundgen.py [OUT_DIR]

Every clip is short, starts without a click, ends in silence and peaks near -1 dBFS.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100


def envelope(t, attack, decay):
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def noise_filtered(n, cutoff, rng):
    """One-pole low-passed white noise; cutoff as a fraction of the sample rate."""
    out, y = [], 0.0
    a = math.exp(-2 * math.pi * cutoff)
    for _ in range(n):
        y = (1 - a) * rng.uniform(-1, 1) + a * y
        out.append(y)
    return out


def normalise(samples, peak=0.89):
    m = max(1e-9, max(abs(s) for s in samples))
    # Fade the last 5 ms so every clip ends in silence.
    tail = int(0.005 * RATE)
    out = [s / m * peak for s in samples]
    for i in range(1, min(tail, len(out)) + 1):
        out[-i] *= (i - 1) / tail
    return out


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


def click(rng):
    n = int(0.06 * RATE)
    return [math.sin(2 * math.pi * 2200 * i / RATE) * envelope(i / RATE, 0.001, 0.008) +
            0.3 * math.sin(2 * math.pi * 3300 * i / RATE) * envelope(i / RATE, 0.001, 0.004) for i in range(n)]


def whoosh(rng):
    n = int(0.35 * RATE)
    base = noise_filtered(n, 0.02, rng)
    out = []
    for i, s in enumerate(base):
        t = i / n
        # Rising then falling swell with a sweeping band.
        swell = math.sin(math.pi * t) ** 2
        out.append(s * swell * (0.6 + 0.4 * math.sin(2 * math.pi * (200 + 900 * t) * i / RATE)))
    return out


def slice_(rng):
    n = int(0.45 * RATE)
    hiss = noise_filtered(n, 0.25, rng)
    out = []
    for i in range(n):
        t = i / RATE
        ring = math.sin(2 * math.pi * (1800 - 900 * t) * t) * envelope(t, 0.002, 0.09)
        crack = hiss[i] * envelope(t, 0.001, 0.05)
        thump = math.sin(2 * math.pi * 90 * t) * envelope(t, 0.003, 0.08)
        out.append(0.6 * ring + 0.8 * crack + 0.7 * thump)
    return out


def metal(rng, pitch):
    n = int(0.5 * RATE)
    partials = [(1.0, 1.0), (2.76, 0.6), (5.40, 0.4), (8.93, 0.25)]
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(a * math.sin(2 * math.pi * pitch * r * t) * math.exp(-t * (6 + 4 * r)) for r, a in partials)
        out.append(s * min(1, t / 0.0015))
    return out


def wood(rng, pitch):
    n = int(0.25 * RATE)
    knock = noise_filtered(n, 0.08, rng)
    out = []
    for i in range(n):
        t = i / RATE
        body = math.sin(2 * math.pi * pitch * t) * envelope(t, 0.001, 0.035)
        body += 0.5 * math.sin(2 * math.pi * pitch * 2.3 * t) * envelope(t, 0.001, 0.02)
        out.append(body + 0.6 * knock[i] * envelope(t, 0.0005, 0.012))
    return out


def thud(rng):
    n = int(0.3 * RATE)
    rumble = noise_filtered(n, 0.01, rng)
    return [math.sin(2 * math.pi * (120 - 60 * i / n) * i / RATE) * envelope(i / RATE, 0.002, 0.06) +
            0.5 * rumble[i] * envelope(i / RATE, 0.001, 0.05) for i in range(n)]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Audio")
    os.makedirs(out_dir, exist_ok=True)
    rng = random.Random(7)
    clips = {
        "点击": click(rng),
        "滑动发射1": whoosh(rng),
        "切割1": slice_(rng),
        "击铁1": metal(rng, 880),
        "击铁2": metal(rng, 1170),
        "击木1": wood(rng, 320),
        "击木2": wood(rng, 410),
        "普通撞击": thud(rng),
    }
    for name, samples in clips.items():
        write(os.path.join(out_dir, name + ".wav"), normalise(samples))
    print("soundgen: %d clips written to %s" % (len(clips), out_dir))


if __name__ == "__main__":
    main()
