#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/Audio as 16-bit mono WAV files.

    python3 tools/soundgen/soundgen.py [OUT_DIR]

Each clip is built from a few layers (a transient, a body, a ring or a tone) and a short room tail,
starts without a click and ends in silence. Clips are mixed to a level of their own (LEVELS): the
moments that sound together (a throw, a hit, a cut, the chunks; the win jingle and its stars) add
up below full scale, and the device mix has a limiter behind it for the rare pile-up.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
TAU = 2 * math.pi

# Peak of each clip, as a fraction of full scale. The loudest moment of play is a cut: the cut
# itself and the graze of the blade on its way in, a frame apart, add up to under 1; the whoosh of
# the throw has faded by then.
LEVELS = {
    "点击": 0.20,
    "滑动发射1": 0.26,
    "切割1": 0.55,
    "击铁1": 0.36,
    "击铁2": 0.36,
    "击木1": 0.36,
    "击木2": 0.36,
    "普通撞击": 0.36,
    "扎入": 0.40,
    "按钮": 0.28,
    "面板": 0.17,
    "金币": 0.19,
    "星星1": 0.31,
    "星星2": 0.31,
    "星星3": 0.35,
    "胜利": 0.38,
    "失败": 0.36,
    "关卡": 0.33,
}


def n_of(seconds):
    return int(seconds * RATE)


def env(t, attack, decay):
    """A linear attack then an exponential decay."""
    if t < 0:
        return 0.0
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def lowpass(x, cutoff_hz):
    a = math.exp(-TAU * cutoff_hz / RATE)
    out, y = [], 0.0
    for s in x:
        y = (1 - a) * s + a * y
        out.append(y)
    return out


def highpass(x, cutoff_hz):
    low = lowpass(x, cutoff_hz)
    return [s - l for s, l in zip(x, low)]


def bandpass(x, lo_hz, hi_hz):
    return highpass(lowpass(x, hi_hz), lo_hz)


def sweep_bandpass(x, f_of_t, q=2.0):
    """A state-variable band-pass whose centre moves with time (f_of_t: seconds -> Hz)."""
    out, low, band = [], 0.0, 0.0
    damp = 1.0 / q
    for i, s in enumerate(x):
        f = 2 * math.sin(math.pi * min(f_of_t(i / RATE), RATE / 6) / RATE)
        low += f * band
        high = s - low - damp * band
        band += f * high
        out.append(band)
    return out


def tone(n, freq_of_t, amp_of_t, shape="sine"):
    """An oscillator with a moving pitch; phase is accumulated so glides stay smooth."""
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * freq_of_t(t) / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:  # a soft square: the first three odd harmonics
            v = math.sin(phase) + math.sin(3 * phase) / 3 + math.sin(5 * phase) / 5
        out.append(v * amp_of_t(t))
    return out


def bell(n, f0, partials, decay, attack=0.001):
    """Inharmonic partials (ratio, amplitude), the higher ones dying sooner."""
    out = [0.0] * n
    for ratio, amp in partials:
        w = TAU * f0 * ratio / RATE
        d = decay / (1 + 0.6 * (ratio - 1))
        for i in range(n):
            t = i / RATE
            out[i] += amp * math.sin(w * i) * env(t, attack, d)
    return out


def mix(n, *layers):
    """Sums (gain, samples, offset seconds) layers into n samples."""
    out = [0.0] * n
    for gain, x, offset in layers:
        o = n_of(offset)
        for i, s in enumerate(x):
            j = i + o
            if 0 <= j < n:
                out[j] += gain * s
    return out


def shaped(x, fn):
    return [s * fn(i / RATE) for i, s in enumerate(x)]


def room(x, tail_seconds, wet, brightness=5000.0):
    """A small room: four damped combs in parallel, then two all-passes (Schroeder). The clip
    grows by the tail; `tail_seconds` is the time the tail takes to fall by 60 dB."""
    n = len(x) + n_of(tail_seconds)
    dry = x + [0.0] * (n - len(x))
    delays_ms = [29.7, 37.1, 41.1, 43.7]
    damp = math.exp(-TAU * brightness / RATE)
    acc = [0.0] * n
    for ms in delays_ms:
        d = n_of(ms / 1000)
        g = 10 ** (-3 * (ms / 1000) / tail_seconds)
        buf = [0.0] * d
        k, lp = 0, 0.0
        for i in range(n):
            y = buf[k]
            lp = (1 - damp) * y + damp * lp
            buf[k] = dry[i] + g * lp
            k = (k + 1) % d
            acc[i] += y
    for ms, g in ((5.0, 0.7), (1.7, 0.7)):
        d = n_of(ms / 1000)
        buf = [0.0] * d
        k = 0
        out = []
        for s in acc:
            b = buf[k]
            y = -g * s + b
            buf[k] = s + g * y
            k = (k + 1) % d
            out.append(y)
        acc = out
    return [d_ + wet * 0.25 * w for d_, w in zip(dry, acc)]


def finish(x, peak):
    """Scales to the clip's peak, takes out any offset, ends the clip once it has fallen 60 dB
    below its peak, fades in over 1 ms and out over 20 ms."""
    mean = sum(x) / max(1, len(x))
    x = [s - mean for s in x]
    m = max(1e-9, max(abs(s) for s in x))
    out = [s / m * peak for s in x]
    last = max(i for i, s in enumerate(out) if abs(s) >= peak * 1e-3)
    out = out[:min(len(out), last + n_of(0.02))]
    fade_in, fade_out = n_of(0.001), n_of(0.02)
    for i in range(min(fade_in, len(out))):
        out[i] *= i / fade_in
    for i in range(1, min(fade_out, len(out)) + 1):
        out[-i] *= (i - 1) / fade_out
    return out


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1, min(1, s)) * 32767))) for s in samples))


# --- the clips ---------------------------------------------------------------------------------

def finger_down(rng):
    """The finger touches the screen: a soft, woody tick."""
    n = n_of(0.07)
    pop = tone(n, lambda t: 1900 - 9000 * t, lambda t: env(t, 0.0005, 0.01))
    tick = shaped(highpass(noise(n, rng), 3000), lambda t: env(t, 0.0003, 0.003))
    return room(mix(n, (1.0, pop, 0), (0.5, tick, 0)), 0.18, 0.5)


def throw(rng):
    """The blade leaves the hand: an airy swish that sweeps up, with a low rush under it."""
    n = n_of(0.32)
    air = sweep_bandpass(noise(n, rng), lambda t: 500 + 5200 * (t / 0.32) ** 1.5, q=1.6)
    air = shaped(air, lambda t: math.sin(math.pi * min(1, t / 0.32)) ** 1.5)
    rush = shaped(lowpass(noise(n, rng), 300), lambda t: math.sin(math.pi * min(1, t / 0.32)) ** 2)
    spin = tone(n, lambda t: 140 + 200 * t, lambda t: 0.15 * math.sin(math.pi * min(1, t / 0.32)) * (0.5 + 0.5 * math.sin(TAU * 28 * t)))
    return room(mix(n, (1.0, air, 0), (1.6, rush, 0), (1.0, spin, 0)), 0.25, 0.4)


def cut(rng):
    """A clean cut: a sharp crack, the steel ringing down, a wet tear and a body thump."""
    n = n_of(0.42)
    crack = shaped(highpass(noise(n, rng), 2500), lambda t: env(t, 0.0004, 0.012))
    shing = tone(n, lambda t: 3200 - 1400 * min(1, t / 0.25), lambda t: env(t, 0.002, 0.07))
    shing2 = tone(n, lambda t: 4870 - 2000 * min(1, t / 0.25), lambda t: env(t, 0.002, 0.04))
    tear = sweep_bandpass(noise(n, rng), lambda t: 2200 - 1600 * min(1, t / 0.15), q=3.0)
    tear = shaped(tear, lambda t: env(t, 0.003, 0.05) * (0.7 + 0.3 * math.sin(TAU * 60 * t)))
    thump = tone(n, lambda t: 55 + 80 * math.exp(-t / 0.03), lambda t: env(t, 0.002, 0.09))
    body = mix(n, (0.9, crack, 0), (0.35, shing, 0.004), (0.2, shing2, 0.004), (1.4, tear, 0.006), (0.9, thump, 0.002))
    return room(body, 0.45, 0.7)


def metal(rng, pitch):
    """A blade glancing off iron: a clang with inharmonic partials and a scrape."""
    n = n_of(0.5)
    ring = bell(n, pitch, [(1.0, 1.0), (2.76, 0.55), (5.40, 0.35), (8.93, 0.2), (1.5, 0.3)], 0.16)
    hit = shaped(highpass(noise(n, rng), 1800), lambda t: env(t, 0.0003, 0.006))
    scrape = shaped(bandpass(noise(n, rng), 2500, 6000), lambda t: env(t, 0.004, 0.04))
    return room(mix(n, (1.0, ring, 0), (0.8, hit, 0), (0.5, scrape, 0.003)), 0.4, 0.5)


def wood(rng, pitch):
    """A blade knocking on wood: a hollow knock, its overtone and a splintery tick."""
    n = n_of(0.22)
    body = tone(n, lambda t: pitch * (1 + 0.15 * math.exp(-t / 0.01)), lambda t: env(t, 0.0008, 0.04))
    over = tone(n, lambda t: pitch * 2.31, lambda t: env(t, 0.0008, 0.018))
    knock = shaped(bandpass(noise(n, rng), 600, 4000), lambda t: env(t, 0.0004, 0.01))
    return room(mix(n, (1.0, body, 0), (0.45, over, 0), (0.7, knock, 0)), 0.3, 0.5)


def thud(rng):
    """A blade striking something soft: a dull punch with a falling pitch."""
    n = n_of(0.28)
    punch = tone(n, lambda t: 70 + 110 * math.exp(-t / 0.025), lambda t: env(t, 0.002, 0.07))
    slap = shaped(bandpass(noise(n, rng), 300, 2500), lambda t: env(t, 0.0005, 0.02))
    return room(mix(n, (1.0, punch, 0), (0.6, slap, 0)), 0.3, 0.45)


def stick(rng):
    """A blade sinking into a target and staying there: a thunk, then the blade quivering."""
    n = n_of(0.5)
    thunk = tone(n, lambda t: 90 + 140 * math.exp(-t / 0.02), lambda t: env(t, 0.001, 0.05))
    bite = shaped(bandpass(noise(n, rng), 800, 5000), lambda t: env(t, 0.0004, 0.012))
    # The quiver: a twang whose loudness wobbles at the blade's own rate.
    twang = tone(n, lambda t: 330 + 25 * math.exp(-t / 0.1), lambda t: env(t, 0.01, 0.16) * (0.55 + 0.45 * math.cos(TAU * 18 * t)), "triangle")
    return room(mix(n, (1.0, thunk, 0), (0.6, bite, 0), (0.45, twang, 0.01)), 0.3, 0.4)


def button(rng):
    """A button going down: a round, soft pop."""
    n = n_of(0.09)
    pop = tone(n, lambda t: 520 + 700 * math.exp(-t / 0.012), lambda t: env(t, 0.001, 0.025))
    tick = shaped(bandpass(noise(n, rng), 1500, 6000), lambda t: env(t, 0.0003, 0.004))
    return room(mix(n, (1.0, pop, 0), (0.35, tick, 0)), 0.2, 0.45)


def panel(rng):
    """A panel sliding in: a short, soft swish upwards."""
    n = n_of(0.26)
    air = sweep_bandpass(noise(n, rng), lambda t: 700 + 3000 * t / 0.26, q=1.2)
    return room(shaped(air, lambda t: math.sin(math.pi * min(1, t / 0.26)) ** 2), 0.25, 0.5)


def coin(rng):
    """One step of the coin counter: a small, bright ting."""
    n = n_of(0.12)
    ting = bell(n, 2490, [(1.0, 1.0), (1.5, 0.5), (2.0, 0.25)], 0.05, 0.0005)
    return room(ting, 0.2, 0.45, 8000)


def star(rng, freq):
    """A star popping in: a bell note with a glassy overtone and a sparkle."""
    n = n_of(0.55)
    note = bell(n, freq, [(1.0, 1.0), (2.0, 0.4), (3.01, 0.25), (4.2, 0.12)], 0.22)
    sparkle = mix(n, *[(0.18, bell(n_of(0.06), freq * r, [(1.0, 1.0)], 0.02), k * 0.025) for k, r in enumerate((4, 5, 6))])
    pop = tone(n, lambda t: 300 + 900 * math.exp(-t / 0.01), lambda t: env(t, 0.001, 0.015))
    return room(mix(n, (1.0, note, 0), (1.0, sparkle, 0.01), (0.4, pop, 0)), 0.6, 0.6, 7000)


def notes(rng, seq, length, voice):
    """A little tune: (start s, frequency, length s, gain) played by `voice`."""
    n = n_of(length)
    layers = []
    for start, f, dur, gain in seq:
        layers.append((gain, voice(f, dur), start))
    return mix(n, *layers)


def win(rng):
    """A level won: a rising major arpeggio on a plucked voice, a bell on top, a last chord."""
    def voice(f, dur):
        m = n_of(dur + 0.3)
        body = tone(m, lambda t: f, lambda t: env(t, 0.004, dur * 0.6), "square")
        shine = bell(m, f * 2, [(1.0, 1.0), (2.0, 0.3)], dur * 0.5)
        return mix(m, (0.5, lowpass(body, 3500), 0), (0.5, shine, 0))
    c = 523.25
    seq = [(0.00, c, 0.12, 1.0), (0.09, c * 1.26, 0.12, 1.0), (0.18, c * 1.498, 0.12, 1.0),
           (0.30, c * 2, 0.5, 1.1), (0.30, c * 1.26, 0.5, 0.6), (0.30, c * 1.498, 0.5, 0.6)]
    return room(notes(rng, seq, 0.9, voice), 0.6, 0.6)


def lose(rng):
    """A level lost: two falling notes on a soft voice, the last one sagging."""
    def voice(f, dur):
        m = n_of(dur + 0.2)
        sag = lambda t: f * (1 - 0.06 * min(1, t / dur)) if dur > 0.3 else f
        return lowpass(tone(m, sag, lambda t: env(t, 0.01, dur * 0.5), "triangle"), 2500)
    seq = [(0.0, 392.0, 0.2, 1.0), (0.2, 311.1, 0.55, 1.0), (0.2, 196.0, 0.55, 0.5)]
    return room(notes(rng, seq, 1.0, voice), 0.5, 0.5)


def banner(rng):
    """The level banner: a deep drum with a swish of air across it."""
    n = n_of(0.4)
    drum = tone(n, lambda t: 60 + 90 * math.exp(-t / 0.04), lambda t: env(t, 0.002, 0.14))
    skin = shaped(bandpass(noise(n, rng), 150, 1200), lambda t: env(t, 0.001, 0.03))
    air = shaped(sweep_bandpass(noise(n, rng), lambda t: 3000 - 2000 * t / 0.4, q=1.0), lambda t: math.sin(math.pi * min(1, t / 0.4)) ** 2)
    return room(mix(n, (1.0, drum, 0), (0.5, skin, 0), (0.25, air, 0)), 0.5, 0.5)


CLIPS = {
    "点击": finger_down,
    "滑动发射1": throw,
    "切割1": cut,
    "击铁1": lambda rng: metal(rng, 880),
    "击铁2": lambda rng: metal(rng, 1170),
    "击木1": lambda rng: wood(rng, 320),
    "击木2": lambda rng: wood(rng, 410),
    "普通撞击": thud,
    "扎入": stick,
    "按钮": button,
    "面板": panel,
    "金币": coin,
    "星星1": lambda rng: star(rng, 1046.5),
    "星星2": lambda rng: star(rng, 1318.5),
    "星星3": lambda rng: star(rng, 1568.0),
    "胜利": win,
    "失败": lose,
    "关卡": banner,
}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in CLIPS.items():
        # Each clip its own seed: changing one leaves the others as they were.
        rng = random.Random(name)
        write(os.path.join(out_dir, name + ".wav"), finish(make(rng), LEVELS[name]))
    print("soundgen: %d clips written to %s" % (len(CLIPS), out_dir))


if __name__ == "__main__":
    main()
