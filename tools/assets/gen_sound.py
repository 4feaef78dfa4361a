#!/usr/bin/env python3
"""Synthesizes the game's sound clips (16-bit PCM mono, 44.1 kHz WAV) into assets/sound/ and writes the
sound table assets/data/sounds.json (one row per sound kind: file and volume).

Everything is made from sines, bells and filtered noise with a fixed random seed, so running the script
again gives byte-identical files.

Usage: python3 tools/assets/gen_sound.py
"""
import json
import math
import os
import random
import struct
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SOUND_DIR = os.path.join(ROOT, "assets", "sound")
TABLE = os.path.join(ROOT, "assets", "data", "sounds.json")
RATE = 44100

# note frequencies (equal temperament, A4 = 440 Hz)
def note(name):
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(dst, src, at=0.0, gain=1.0):
    start = int(at * RATE)
    if len(dst) < start + len(src):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def env(i, n, attack=0.004, decay=8.0):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    return a * math.exp(-decay * t) * min(1.0, (n - i) / (0.01 * RATE))


def bell(freq, seconds, decay=6.0, bright=1.0):
    """A soft chime: a few partials, the upper ones slightly inharmonic and dying faster."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.45 * bright, 1.6), (3.01, 0.22 * bright, 2.4), (4.23, 0.12 * bright, 3.2)]
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for mul, amp, dk in partials:
            v += amp * math.sin(2 * math.pi * freq * mul * t) * math.exp(-decay * dk * t)
        out.append(v * env(i, n, 0.003, 0.0))
    return out


def tone(freq_from, freq_to, seconds, decay=10.0, shape="sine", attack=0.003):
    """A pitch glide; phase is accumulated so the sweep stays click-free."""
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        k = i / max(1, n - 1)
        freq = freq_from * (freq_to / freq_from) ** k
        phase += 2 * math.pi * freq / RATE
        s = math.sin(phase)
        if shape == "soft-square":
            s = math.tanh(3 * s)
        out.append(s * env(i, n, attack, decay))
    return out


def noise(seconds, cutoff_from, cutoff_to, rng, decay=6.0, attack=0.02):
    """Low-passed noise whose cut-off glides: the body of whooshes and pops."""
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        k = i / max(1, n - 1)
        fc = cutoff_from * (cutoff_to / cutoff_from) ** k
        a = 1 - math.exp(-2 * math.pi * fc / RATE)
        y += a * (rng.uniform(-1, 1) - y)
        out.append(y * env(i, n, attack, decay))
    return out


def normalise(samples, peak):
    top = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / top for v in samples]


def save(name, samples, peak=0.85):
    samples = normalise(samples, peak)
    n = len(samples)
    fade = int(0.008 * RATE)
    for i in range(min(fade, n)):
        samples[n - 1 - i] *= i / fade
    with wave.open(os.path.join(SOUND_DIR, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in samples))


def arpeggio(notes, step, tail, decay=5.0, bright=1.0):
    out = []
    for i, nm in enumerate(notes):
        mix(out, bell(note(nm), tail, decay, bright), at=i * step, gain=1.0 - 0.05 * i)
    return out


def main():
    os.makedirs(SOUND_DIR, exist_ok=True)
    rng = random.Random(20261223)
    clips = {}

    # back key: a gentle falling blip
    s = tone(740, 520, 0.12, decay=18)
    clips["BACK_SFX"] = ("back.wav", s, 0.6)

    # button click: a short bright tick over a tiny noise transient
    s = tone(1400, 1100, 0.06, decay=60, attack=0.001)
    mix(s, noise(0.02, 6000, 3000, rng, decay=120, attack=0.0005), gain=0.35)
    clips["NORMAL_CLICK"] = ("click.wav", s, 0.6)

    # streak levels: longer and higher arpeggios as the streak grows
    streaks = [
        ("STREAK", "streak1.wav", ["C5", "E5", "G5"]),
        ("STREAK2", "streak2.wav", ["D5", "F#5", "A5", "D6"]),
        ("STREAK3", "streak3.wav", ["E5", "G#5", "B5", "E6"]),
        ("STREAK4", "streak4.wav", ["F5", "A5", "C6", "F6", "A6"]),
        ("STREAK5", "streak5.wav", ["G5", "B5", "D6", "G6", "B6", "D7"]),
    ]
    for kind, fname, notes in streaks:
        s = arpeggio(notes, 0.065, 0.5, decay=5.5)
        mix(s, noise(0.3, 9000, 14000, rng, decay=10), at=0.05, gain=0.06)
        clips[kind] = (fname, s, 0.8)

    # combo: a bright chord with a shimmer on top
    s = []
    for nm in ("C5", "E5", "G5", "C6"):
        mix(s, bell(note(nm), 0.8, 4.0, 1.2), gain=0.6)
    mix(s, arpeggio(["C7", "E7", "G7"], 0.04, 0.3, decay=9, bright=0.5), at=0.08, gain=0.3)
    clips["COMBO"] = ("combo.wav", s, 0.8)

    # match: a bubbly pop followed by a round chime
    s = tone(380, 980, 0.09, decay=22)
    mix(s, bell(note("A5"), 0.45, 6.5), at=0.05, gain=0.7)
    mix(s, bell(note("E6"), 0.35, 8.0), at=0.1, gain=0.35)
    clips["MATCHED"] = ("matched.wav", s, 0.8)

    # piece put down: a soft wooden thunk
    s = tone(220, 150, 0.12, decay=35, attack=0.001)
    mix(s, noise(0.04, 2500, 800, rng, decay=80, attack=0.0005), gain=0.5)
    mix(s, tone(660, 620, 0.05, decay=70, attack=0.001), gain=0.15)
    clips["TILE"] = ("tile.wav", s, 0.7)

    # new best: a small fanfare, arpeggio up then a held sparkling chord
    s = arpeggio(["C5", "E5", "G5", "C6"], 0.11, 0.6, decay=4.0)
    for nm in ("C5", "G5", "C6", "E6"):
        mix(s, bell(note(nm), 1.1, 2.6, 1.1), at=0.46, gain=0.5)
    mix(s, noise(0.9, 8000, 15000, rng, decay=3.5, attack=0.05), at=0.46, gain=0.05)
    clips["NEW_BEST"] = ("new_best.wav", s, 0.85)

    # rotate: a quick airy whoosh with a tick at the end
    s = noise(0.22, 500, 4500, rng, decay=6, attack=0.08)
    mix(s, tone(1800, 1600, 0.03, decay=90, attack=0.001), at=0.17, gain=0.25)
    clips["ROTATE"] = ("rotate.wav", s, 0.6)

    # star collected: a high, glassy ding
    s = bell(note("G6"), 0.4, 7.0, 0.8)
    mix(s, bell(note("D7"), 0.3, 9.0, 0.5), at=0.03, gain=0.4)
    clips["STAR_COLLECT"] = ("star_collect.wav", s, 0.6)

    # box received: a magical rising shimmer
    s = tone(300, 1200, 0.5, decay=2.5, attack=0.05)
    mix(s, arpeggio(["C6", "D6", "E6", "G6", "A6", "C7"], 0.06, 0.3, decay=8, bright=0.6), at=0.1, gain=0.6)
    clips["BOX_RECEIVE"] = ("box_receive.wav", s, 0.75)

    # box opens: a pop, a burst of air and a chime
    s = tone(160, 520, 0.08, decay=25)
    mix(s, noise(0.45, 6000, 900, rng, decay=7, attack=0.003), at=0.02, gain=0.5)
    mix(s, bell(note("E6"), 0.6, 4.5), at=0.08, gain=0.7)
    mix(s, bell(note("B6"), 0.5, 5.5), at=0.14, gain=0.4)
    clips["BOX_OPEN"] = ("box_open.wav", s, 0.8)

    # reward ready: two cheerful chords
    s = []
    for nm in ("F5", "A5", "C6"):
        mix(s, bell(note(nm), 0.4, 5.5), gain=0.5)
    for nm in ("G5", "B5", "D6", "G6"):
        mix(s, bell(note(nm), 0.7, 3.5), at=0.16, gain=0.5)
    clips["BOX_REWARD"] = ("box_reward.wav", s, 0.8)

    # the table lists the kinds in their enumeration order
    order = ["BACK_SFX", "NORMAL_CLICK", "STREAK", "COMBO", "MATCHED", "TILE", "STREAK2", "STREAK3", "STREAK4",
             "STREAK5", "NEW_BEST", "ROTATE", "STAR_COLLECT", "BOX_RECEIVE", "BOX_OPEN", "BOX_REWARD"]
    assert sorted(order) == sorted(clips)
    for old in os.listdir(SOUND_DIR):
        if old.endswith(".wav"):
            os.remove(os.path.join(SOUND_DIR, old))
    rows = []
    for value, kind in enumerate(order):
        fname, samples, volume = clips[kind]
        save(fname, samples)
        rows.append({"nameType": kind, "value": value, "file": "sound/" + fname, "volume": volume})
    with open(TABLE, "w", encoding="utf-8") as fh:
        json.dump({"sampleRate": RATE, "channels": 1, "bitsPerSample": 16, "audios": rows}, fh, indent=2)
        fh.write("\n")
    print("wrote %d clips to %s" % (len(rows), SOUND_DIR))


if __name__ == "__main__":
    main()
