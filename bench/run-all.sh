#!/usr/bin/env bash
# bench/run-all.sh: runs every benchmark of bench/ (the Google Benchmark
# programs in build/release/bench/ and the scripts beside them) and prints
# one table: figure, what was measured, the goal, and whether it is met.
# Takes about four and a half minutes. BUILD names the build folder (build/release);
# build it first (scripts/build.sh release).
#
# Goals that a benchmark states are used as stated. The others are budgets
# of the work's own period: Glowvane's picture and signal work happen once
# per block of 2048 samples (42.7 ms at 48 kHz), the band report every 50 ms.
# Timings depend on the machine and its load: run it on a quiet one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/release}
export BUILD=$build
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
[ -d "$build/bench" ] || { echo "build $build first (scripts/build.sh release)" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/bench-all.XXXXXX")
trap 'rm -rf "$out"' EXIT

programs=(bench_signal bench_link bench_kbdsim bench_language bench_glowvane_draw bench_editors
          bench_editor_lists bench_keyvane_picker bench_trigger_lists bench_protocol)
for program in "${programs[@]}"; do
  echo "running $program" >&2
  "$build/bench/$program" --benchmark_min_time=0.05 --benchmark_out="$out/$program.json" \
    --benchmark_out_format=json >/dev/null 2>"$out/$program.log" ||
    echo "$program failed (see its output below)" >&2
done
run_script() {
  local name=$1
  shift
  echo "running $name" >&2
  "$@" >"$out/$name.txt" 2>&1 || echo "$name failed" >&2
}
run_script startup bench/keyvane/keyvane_startup.sh "$build" 11
run_script flood bench/keyvane/keyvane_flood.sh "$build" 20
run_script capture bench/audio/capture-cpu.sh 10
run_script latency bench/glowvane/glowvane-latency.sh 20
run_script glowvane-cpu bench/glowvane/glowvane-cpu.sh 20

python3 - "$out" <<'PY'
import json, os, re, sys

out = sys.argv[1]
rows = []  # (figure, measured text, goal text, met: True/False/None)


def bench(program):
    path = os.path.join(out, program + ".json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {b["name"]: b for b in json.load(f)["benchmarks"]}


def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def row(figure, value, unit, goal, limit, lower_is_better=True):
    if value is None:
        rows.append((figure, "not measured", goal, None))
        return
    met = value <= limit if lower_is_better else value >= limit
    rows.append((figure, f"{value:.3g} {unit}", goal, met))


def timed(program, name, figure, limit, goal=None):
    b = bench(program).get(name)
    row(figure, ms(b) if b else None, "ms", goal or f"under {limit:g} ms", limit)


def text(name):
    path = os.path.join(out, name + ".txt")
    return open(path).read() if os.path.exists(path) else ""


def number(pattern, source):
    m = re.search(pattern, source)
    return float(m.group(1)) if m else None


# Keyvane
start = text("startup")
row("Keyvane start-up to first paint (median)", number(r"median: ([\d.]+) ms", start), "ms",
    "under 300 ms", 300)
row("Keyvane memory at first paint", number(r"median: (\d+) MB", start), "MB", "under 80 MB", 80)
flood = text("flood")
for name, figure in (("flood", "click to painted tab, kbdsim --unsolicited 10,1 (worst)"),
                     ("paced", "click to painted tab, kbdsim --pace --unsolicited 10,7 (worst)")):
    row(figure, number(name + r" \(.*?worst ([\d.]+) ms", flood.replace("\n", " ")), "ms",
        "under 100 ms", 100)
p = bench("bench_protocol")
c = p.get("BM_ConnectChain/iterations:20/manual_time")
row("connect: chain of reads, paced (median over the 60 ms minimum)",
    c["median_over_minimum_pct"] if c else None, "%", "within 10%", 10)
f = p.get("BM_Flash500kExactPace/iterations:3/manual_time")
row("500 kB firmware at exactly 1 ms a report (over the minimum)",
    f["over_minimum_pct"] if f else None, "%", "within 10%", 10)
for dpi in (96, 144):
    timed("bench_editors", f"BM_RebuildKeyPicture/{dpi}", f"function-layer key picture rebuilt, {dpi} dpi", 30)
    timed("bench_editors", f"BM_RedrawOneKey/{dpi}", f"one key redrawn after an edit, {dpi} dpi", 2)
    timed("bench_editor_lists", f"MacroGroupChange/{dpi}/real_time", f"macro list, change of group, {dpi} dpi", 30)
    timed("bench_editor_lists", f"LockKeyRefresh/{dpi}/real_time", f"lock-key list after a download, {dpi} dpi", 30)
    timed("bench_trigger_lists", f"BM_BuildTriggerGrids/{dpi}", f"trigger lists built, {dpi} dpi", 50)
    timed("bench_trigger_lists", f"BM_RefreshAfterDownload/{dpi}", f"trigger lists after a download, {dpi} dpi", 50)
    timed("bench_keyvane_picker", f"PickerToFirstPaint/{dpi}/iterations:1/repeats:15/manual_time_median",
          f"key-function picker to first paint (median), {dpi} dpi", 50)
timed("bench_language", "BM_LoadLanguageFile/200000", "language file of 200,000 keys loaded", 1000)

# The link and the simulated keyboard
link = bench("bench_link")
u = link.get("BM_Upload2048Reports/1000/iterations:3/manual_time")
row("2048-report upload at 1 ms a report (over 2048 ms)",
    (ms(u) / 2048 - 1) * 100 if u else None, "%", "within 10%", 10)
l = link.get("BM_ReportToHandlerLatency/iterations:5000/manual_time")
row("report from the device to its handler (median)", l["median_us"] / 1000 if l else None, "ms",
    "under 1 ms", 1)
k = bench("bench_kbdsim")
for name, figure in (("LocalLayerRead/paced:0/real_time", "kbdsim layer read, in process"),
                     ("SocketLayerRead/real_time", "kbdsim layer read, over its socket")):
    b = k.get(name)
    row(figure, ms(b) if b else None, "ms", "under 2.7 ms (a tenth of the paced 27 ms)", 2.7)

# Glowvane
s = bench("bench_signal")
if "BM_MyFFT" in s and "BM_Fftw" in s:
    row("4096-point transform against FFTW (time ratio)", ms(s["BM_MyFFT"]) / ms(s["BM_Fftw"]), "x",
        "at most 2x", 2)
w = s.get("BM_BlockWork/30")
row("signal work per block, share of one core at 48 kHz", ms(w) * 23.4 / 10 if w else None, "%",
    "under 1%", 1)
timed("bench_glowvane_draw", "Transform", "transform of the sample window", 4.27,
      "under 4.27 ms (a tenth of a block)")
for dpi in (96, 144):
    timed("bench_glowvane_draw", f"Picture/{dpi}", f"spectrum picture drawn, {dpi} dpi", 4.27,
          "under 4.27 ms (a tenth of a block)")
timed("bench_glowvane_draw", "BandReportValues", "band report's values", 5, "under 5 ms (a tenth of 50 ms)")
row("loopback capture, share of one core", number(r"= ([\d.]+)% of one core", text("capture")), "%",
    "under 1%", 1)
lat = text("latency")
row("tone start to the band frame showing it (median)", number(r"whole.*?median\s+([\d.]+) ms", lat),
    "ms", "under 100 ms", 100)
g = text("glowvane-cpu")
row("Glowvane streaming, share of one core", number(r"glowvane: [\d.]+ ms/s = ([\d.]+)%", g), "%",
    "under 3%", 3)
row("Glowvane against cava (CPU ratio)", number(r"glowvane / cava = ([\d.]+)", g), "x",
    "below 1 (less than cava)", 1)

width = max(len(r[0]) for r in rows)
print(f"{'figure':<{width}}  {'measured':>14}  {'goal':<42}  met")
for figure, value, goal, met in rows:
    mark = {True: "yes", False: "NO", None: "?"}[met]
    print(f"{figure:<{width}}  {value:>14}  {goal:<42}  {mark}")
missed = sum(1 for r in rows if r[3] is False)
unknown = sum(1 for r in rows if r[3] is None)
print(f"\n{len(rows)} figures: {len(rows) - missed - unknown} met, {missed} not met, {unknown} not measured")
PY
