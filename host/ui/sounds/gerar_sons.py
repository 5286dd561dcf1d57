#!/usr/bin/env python3
"""Writes the shipped sounds, 16-bit mono at 11025 Hz: erro.wav, two short falling tones (a
refusal), and ok.wav, one short rising pair (a weighing accepted).

A plain square-ish tone carries over the noise of a deboning room better than a pure sine, so a
few odd harmonics are mixed in; short fades avoid clicks."""
import math
import struct
import sys
import wave

RATE = 11025


def tone(freq, seconds, volume=0.55):
    n = int(RATE * seconds)
    fade = int(RATE * 0.01)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(math.sin(2 * math.pi * freq * k * t) / k for k in (1, 3, 5))
        env = min(1.0, i / fade, (n - 1 - i) / fade)
        out.append(int(32767 * volume * 0.8 * s * env))
    return out


def silence(seconds):
    return [0] * int(RATE * seconds)


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


folder = sys.argv[1] if len(sys.argv) > 1 else "."
write(folder + "/erro.wav", tone(988, 0.14) + silence(0.04) + tone(659, 0.20))
write(folder + "/ok.wav", tone(784, 0.07, 0.45) + silence(0.02) + tone(1175, 0.10, 0.45))
