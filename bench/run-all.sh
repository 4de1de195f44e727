#!/usr/bin/env bash
# bench/run-all.sh [--once]: runs every benchmark of bench/ (the Google
# Benchmark programs in build/release/bench/ and the scripts beside them) and
# prints one table: figure, what was measured, the goal, and whether it is
# met. Takes about four and a half minutes. BUILD names the build folder
# (build/release); build it first (scripts/build.sh release).
#
# --once runs each benchmark as briefly as it allows, the programs side by
# side, in about half a minute: the test command's check that every one still
# runs and reports its figures. Its figures mean nothing.
#
# Goals that a benchmark states are used as stated. The others are budgets
# of the work's own period: Glowvane's picture and signal work happen once
# per block of 2048 samples (42.7 ms at 48 kHz), the band report every 50 ms.
# Timings depend on the machine and its load: run it on a quiet one.
#
# A benchmark that reports an error, a program or script that fails and a
# figure missing from what it printed are told below the table, and the
# script then exits with 1: every program's results are read, also those of
# benchmarks that no figure of the table shows. A figure they leave without
# a value is shown as failed and counts as not met. A goal that is only not
# met does not change the exit status.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/release}
export BUILD=$build
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
[ -d "$build/bench" ] || { echo "build $build first (scripts/build.sh release)" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/bench-all.XXXXXX")
trap 'rm -rf "$out"' EXIT
# A bare machine's session has no runtime folder: the programs get one of
# this run's, where Qt would make $TMPDIR/runtime-$USER and leave it behind.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$out/runtime"
  export XDG_RUNTIME_DIR=$out/runtime
fi

case "${1:-}" in
  "") once=0 ;;
  --once) once=1 ;;
  *) echo "usage: $0 [--once]" >&2; exit 2 ;;
esac
if [ $once -eq 1 ]; then
  export KV_BENCH_ONCE=1 KV_FLOOD_WARMUP_MS=200 KV_FLOOD_CPU_MS=500
  min_time=0.000001 runs=1
else
  min_time=0.05 runs=
fi

programs=(bench_signal bench_link bench_kbdsim bench_language bench_glowvane_draw bench_editors
          bench_editor_lists bench_keyvane_picker bench_trigger_lists bench_protocol)
# note_status NAME STATUS: a program or script that ended with another status
# than 0 is noted as failed, for the table.
note_status() {
  if [ "$2" -ne 0 ]; then
    echo "$1 failed (see below the table)" >&2
    echo "$1 $2" >>"$out/failed"
  fi
}
run_program() {
  local program=$1 status=0
  echo "running $program" >&2
  "$build/bench/$program" --benchmark_min_time=$min_time --benchmark_out="$out/$program.json" \
    --benchmark_out_format=json >/dev/null 2>"$out/$program.log" || status=$?
  note_status "$program" $status
}
for program in "${programs[@]}"; do
  if [ $once -eq 1 ]; then run_program "$program" & else run_program "$program"; fi
done
scripts=()
run_script() {
  local name=$1 status=0
  shift
  scripts+=("$name")
  echo "running $name" >&2
  "$@" >"$out/$name.txt" 2>&1 || status=$?
  note_status "$name" $status
}
run_script startup bench/keyvane/keyvane_startup.sh "$build" "${runs:-11}"
run_script flood bench/keyvane/keyvane_flood.sh "$build" "${runs:-20}"
run_script capture bench/audio/capture-cpu.sh "${runs:-10}"
run_script latency bench/glowvane/glowvane-latency.sh "${runs:-20}"
run_script glowvane-cpu bench/glowvane/glowvane-cpu.sh "${runs:-20}"
wait

python3 - "$out" "${programs[*]}" "${scripts[*]}" <<'PY'
import functools, json, os, re, sys

out, programs, scripts = sys.argv[1], sys.argv[2].split(), sys.argv[3].split()
rows = []  # (figure, measured text, goal text, met: True/False)
# A benchmark that errors, a program or script that fails and a figure that
# is missing: told below the table, and the script exits with 1.
problems = []
failed_path = os.path.join(out, "failed")
failed = {}  # program or script: its exit status
if os.path.exists(failed_path):
    failed = dict(line.split() for line in open(failed_path) if line.strip())


def tail(path, lines=5):
    """The last lines a program or script printed, indented."""
    if not os.path.exists(path):
        return ""
    text = open(path, errors="replace").read().strip().splitlines()
    return "\n".join("    " + line for line in text[-lines:])


errored = set()  # (program, benchmark) that reported an error


@functools.lru_cache(maxsize=None)
def bench(program):
    """The benchmarks of a program that ran without error, by name."""
    if program in failed:
        problems.append(f"{program} failed with exit status {failed[program]}:\n" +
                        tail(os.path.join(out, program + ".log")))
        return {}
    path = os.path.join(out, program + ".json")
    if not os.path.exists(path):
        problems.append(f"{program} wrote no results")
        return {}
    with open(path) as f:
        benchmarks = json.load(f)["benchmarks"]
    ran = {}
    for b in benchmarks:
        if b.get("error_occurred"):
            problems.append(f"{program} {b['name']}: {b.get('error_message', 'an error')}")
            errored.add((program, runs_left_out(b["name"])))
        else:
            ran[runs_left_out(b["name"])] = b
    return ran


def runs_left_out(name):
    """A benchmark's name without its count of runs, which --once changes."""
    return re.sub(r"(iterations|repeats):\d+", r"\1:N", name)


def result(program, name):
    """One benchmark's result; None, with the reason noted, where it has none."""
    name = runs_left_out(name)
    b = bench(program).get(name)
    if b is None and program not in failed and (program, name) not in errored and \
            os.path.exists(os.path.join(out, program + ".json")):
        problems.append(f"{program}: no {name} in its results")
    return b


def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def row(figure, value, unit, goal, limit, at_most=False):
    """A figure against its goal: under the limit, or at most the limit where
    the goal says so ("within", "at most")."""
    if value is None:
        rows.append((figure, "failed", goal, False))
        return
    met = value <= limit if at_most else value < limit
    rows.append((figure, f"{value:.3g} {unit}", goal, met))


def timed(program, name, figure, limit, goal=None):
    b = result(program, name)
    row(figure, ms(b) if b else None, "ms", goal or f"under {limit:g} ms", limit)


@functools.lru_cache(maxsize=None)
def text(name):
    """What a script printed, or nothing where it failed."""
    path = os.path.join(out, name + ".txt")
    if name in failed:
        problems.append(f"{name} failed with exit status {failed[name]}:\n" + tail(path))
        return ""
    return open(path).read() if os.path.exists(path) else ""


def number(pattern, name, source=None):
    """The figure that pattern finds in what script name printed."""
    source = text(name) if source is None else source
    m = re.search(pattern, source)
    if not m and name not in failed:
        problems.append(f"{name}: no figure /{pattern}/ in what it printed")
    return float(m.group(1)) if m else None


# Keyvane
row("Keyvane start-up to first paint (median)", number(r"median: ([\d.]+) ms", "startup"), "ms",
    "under 300 ms", 300)
row("Keyvane memory at first paint", number(r"median: (\d+) MB", "startup"), "MB", "under 80 MB", 80)
flood = text("flood").replace("\n", " ")
for name, figure in (("flood", "click to painted tab, kbdsim --unsolicited 10,1 (worst)"),
                     ("paced", "click to painted tab, kbdsim --pace --unsolicited 10,7 (worst)")):
    row(figure, number(name + r" \(.*?worst ([\d.]+) ms", "flood", flood), "ms", "under 100 ms", 100)
c = result("bench_protocol", "BM_ConnectChain/iterations:20/manual_time")
row("connect: chain of reads, paced (median over the 60 ms minimum)",
    c["median_over_minimum_pct"] if c else None, "%", "within 10%", 10, at_most=True)
f = result("bench_protocol", "BM_Flash500kExactPace/iterations:3/manual_time")
row("500 kB firmware at exactly 1 ms a report (over the minimum)",
    f["over_minimum_pct"] if f else None, "%", "within 10%", 10, at_most=True)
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
u = result("bench_link", "BM_Upload2048Reports/1000/iterations:3/manual_time")
row("2048-report upload at 1 ms a report (over 2048 ms)",
    (ms(u) / 2048 - 1) * 100 if u else None, "%", "within 10%", 10, at_most=True)
l = result("bench_link", "BM_ReportToHandlerLatency/iterations:5000/manual_time")
row("report from the device to its handler (median)", l["median_us"] / 1000 if l else None, "ms",
    "under 1 ms", 1)
for name, figure in (("LocalLayerRead/paced:0/real_time", "kbdsim layer read, in process"),
                     ("SocketLayerRead/real_time", "kbdsim layer read, over its socket")):
    timed("bench_kbdsim", name, figure, 2.7, "under 2.7 ms (a tenth of the paced 27 ms)")

# Glowvane
mine, fftw = result("bench_signal", "BM_MyFFT"), result("bench_signal", "BM_Fftw")
row("4096-point transform against FFTW (time ratio)", ms(mine) / ms(fftw) if mine and fftw else None,
    "x", "at most 2x", 2, at_most=True)
w = result("bench_signal", "BM_BlockWork/30")
row("signal work per block, share of one core at 48 kHz", ms(w) * 23.4 / 10 if w else None, "%",
    "under 1%", 1)
timed("bench_glowvane_draw", "Transform", "transform of the sample window", 4.27,
      "under 4.27 ms (a tenth of a block)")
for dpi in (96, 144):
    timed("bench_glowvane_draw", f"Picture/{dpi}", f"spectrum picture drawn, {dpi} dpi", 4.27,
          "under 4.27 ms (a tenth of a block)")
timed("bench_glowvane_draw", "BandReportValues", "band report's values", 5, "under 5 ms (a tenth of 50 ms)")
row("loopback capture, share of one core", number(r"= ([\d.]+)% of one core", "capture"), "%",
    "under 1%", 1)
row("tone start to the band frame showing it (median)",
    number(r"whole.*?median\s+([\d.]+) ms", "latency"), "ms", "under 100 ms", 100)
row("Glowvane streaming, share of one core", number(r"glowvane: [\d.]+ ms/s = ([\d.]+)%", "glowvane-cpu"),
    "%", "under 3%", 3)
row("Glowvane against cava (CPU ratio)", number(r"glowvane / cava = ([\d.]+)", "glowvane-cpu"), "x",
    "below 1 (less than cava)", 1)

# Every program's and script's failures, also where no figure reads them.
for program in programs:
    bench(program)
for name in scripts:
    text(name)

width = max(len(r[0]) for r in rows)
print(f"{'figure':<{width}}  {'measured':>14}  {'goal':<42}  met")
for figure, value, goal, met in rows:
    print(f"{figure:<{width}}  {value:>14}  {goal:<42}  {'yes' if met else 'NO'}")
missed = sum(1 for r in rows if not r[3])
broken = sum(1 for r in rows if r[1] == "failed")
print(f"\n{len(rows)} figures: {len(rows) - missed} met, {missed} not met"
      + (f" ({broken} of them failed to run)" if broken else ""))
if problems:
    print("\nFailures:")
    for p in problems:
        print("  " + p)
sys.exit(1 if problems else 0)
PY
