#!/usr/bin/env python3
"""Writes Glowvane's shipped settings, data/LedEffCfg/<rate>Config.ini, for
44100 and 48000 samples per second, in the form the program itself saves.

Without them every bar and every keyboard band would sit on bin 20. Here the
160 bars run from 40 Hz to 16 kHz and the 22 keyboard bands from 40 Hz to
about 9 kHz, their centre bins in a geometric progression, but each at least
one bin and at most 61 bins above the one before: the lowest bars lie one bin
apart, the upper keyboard bands 61 bins apart. Neighbour counts reach to the
next band's centre, so each bin in range is shared by the two bands around it,
weighted by distance; a side holds at most 30 bins. The gains rise with
frequency, as music's loudness falls with it. Colours and timings keep their
defaults.

    scripts/make-glowvane-settings.py [output folder]
"""
import math
import os
import sys

UI_BANDS = 160
DEVICE_BANDS = 22
MAX_MIX = 30
MAX_FREQ = 2028


def bin_width(rate):
    return rate * 0.5 / 2047


def centres(count, low_hz, high_hz, rate, max_step):
    """Centre bins from low_hz to high_hz: a geometric progression, but each
    step at least one bin and at most max_step bins."""
    bw = bin_width(rate)
    start, end = low_hz / bw, high_hz / bw

    def walk(ratio):
        p = [start]
        for _ in range(count - 1):
            p.append(min(max(p[-1] * ratio, p[-1] + 1), p[-1] + max_step))
        return p

    lo, hi = 1.0, 2.0
    for _ in range(200):
        mid = (lo + hi) / 2
        if walk(mid)[-1] < end:
            lo = mid
        else:
            hi = mid
    return [min(int(math.floor(x + 0.5)), MAX_FREQ) for x in walk(hi)]


def mix_counts(bins):
    """Left and right neighbour counts that reach to the next centre."""
    left, right = [], []
    for i, b in enumerate(bins):
        below = b - bins[i - 1] - 1 if i > 0 else 0
        above = bins[i + 1] - b - 1 if i + 1 < len(bins) else below
        left.append(min(below, MAX_MIX))
        right.append(min(above, MAX_MIX))
    return left, right


def gain(hz, low_gain, high_gain, knee_hz, top_hz):
    """low_gain up to knee_hz, rising with the logarithm of the frequency to
    high_gain at top_hz; two decimals."""
    if hz <= knee_hz:
        g = low_gain
    else:
        t = min(math.log(hz / knee_hz) / math.log(top_hz / knee_hz), 1.0)
        g = low_gain + t * (high_gain - low_gain)
    return round(g, 2)


def float_text(value):
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def settings(rate):
    bw = bin_width(rate)
    lines = []

    def band(section, b, g, l, r):
        lines.append("[%s]" % section)
        lines.append("Freq=%d" % b)
        lines.append("Gain=%s" % float_text(g))
        lines.append("LBandMixCount=%d" % l)
        lines.append("RBandMixCount=%d" % r)

    dev = centres(DEVICE_BANDS, 40, 9000, rate, 2 * MAX_MIX + 1)
    dl, dr = mix_counts(dev)
    for i, b in enumerate(dev):
        band("DeviceFreqBand%d" % i, b, gain(b * bw, 0.8, 1.0, 250, 9000), dl[i], dr[i])
    ui = centres(UI_BANDS, 40, 16000, rate, 2 * MAX_MIX + 1)
    ul, ur = mix_counts(ui)
    for i, b in enumerate(ui):
        band("UIFreqBand%d" % i, b, gain(b * bw, 1.4, 3.6, 250, 16000), ul[i], ur[i])

    lines.append("[UICfg]")
    for key, value in [("TextColor", 8536063), ("BackgroundColor", 0),
                       ("ButtonColor", 3342100), ("UvLevelColor", 3342100),
                       ("SpecColor", 3342100), ("SpecTopColor", 3328255),
                       ("GridColor", 343045), ("GridTextColor", 353360),
                       ("BorderColor", 3342100), ("SpecUpdateTime", 5),
                       ("SpecTopPointStopTime", 200), ("SpecTopPointDownStep", 2),
                       ("SpecBandDownStep", 4)]:
        lines.append("%s=%d" % (key, value))
    lines.append("[WS2812CFG]")
    lines.append("GainBase=0.35")
    lines.append("[SamplingRate]")
    lines.append("Val=%d" % rate)
    lines.append("AutoAdjVolume=0")
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "LedEffCfg")
    os.makedirs(out, exist_ok=True)
    for rate in (44100, 48000):
        with open(os.path.join(out, "%dConfig.ini" % rate), "w", newline="\n") as f:
            f.write(settings(rate))


if __name__ == "__main__":
    main()
