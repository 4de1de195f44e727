#!/usr/bin/env bash
# glowvane-cpu.sh [SECONDS]: CPU time of the glowvane program streaming a
# 1 kHz tone at 48 kHz, its window shown (Qt's offscreen platform unless
# QT_QPA_PLATFORM says otherwise) and its band reports going to the simulated
# keyboard, and of cava (raw output) on the same sound in the same run, both
# as milliseconds per second and their ratio. Runs in a private sound server
# (scripts/pulse-session.sh). BUILD names the build folder (build/release).
#
# Goal: glowvane below cava and under 3% of one core.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build/release}
seconds=${1:-20}
for tool in "$build/bin/glowvane" "$build/bin/kbdsim"; do
  [ -x "$tool" ] || { echo "build $tool first (scripts/build.sh release)" >&2; exit 2; }
done
command -v cava >/dev/null || { echo "cava is not installed (apt-get install cava)" >&2; exit 2; }

# shellcheck disable=SC2016  # expanded by the inner shell
scripts/pulse-session.sh run bash -c '
  set -euo pipefail
  build=$1 seconds=$2
  run=$(mktemp -d "${TMPDIR:-/tmp}/glowvane-cpu.XXXXXX")
  pids=()
  cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$run"
  }
  trap cleanup EXIT

  # The tone, played at its own pace.
  sox -q -n -t raw -r 48000 -c 2 -e signed -b 16 - synth $((seconds + 10)) sine 1000 vol 0.5 |
    pacat --raw --format=s16le --rate=48000 --channels=2 --latency-msec=40 &
  pids+=($!)

  export KBDSIM_SOCKET=$run/kbdsim.sock
  "$build/bin/kbdsim" --socket "$KBDSIM_SOCKET" --trace "$run/trace" &
  pids+=($!)
  for _ in $(seq 50); do [ -S "$KBDSIM_SOCKET" ] && break; sleep 0.1; done

  # The program runs from a folder of this run, with the shipped settings of
  # this rate, so no first-run message waits for an answer and nothing is
  # written next to the program in the build folder; the lock lives in this
  # run only.
  mkdir -p "$run/program/LedEffCfg"
  cp "$build/bin/glowvane" "$run/program/"
  cp data/LedEffCfg/48000Config.ini "$run/program/LedEffCfg/"
  mkdir -m 700 "$run/xdg"
  KV_SINGLE_INSTANCE_DIR=$run/xdg QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$run/program/glowvane" &
  glowvane=$!
  pids+=($glowvane)

  cat >"$run/cava.conf" <<CONF
[general]
framerate = 60
[input]
method = pulse
source = ${KV_PULSE_SINK}.monitor
[output]
method = raw
raw_target = /dev/stdout
data_format = binary
CONF
  cava -p "$run/cava.conf" </dev/null >"$run/cava.out" 2>/dev/null &
  cava=$!
  pids+=($cava)

  ticks() { awk "{print \$14 + \$15}" "/proc/$1/stat"; }
  hz=$(getconf CLK_TCK)
  sleep 3  # start-up and the keyboard handshake are not counted
  g0=$(ticks $glowvane) c0=$(ticks $cava) t0=$(date +%s.%N)
  frames0=$(grep -c " OUT 69" "$run/trace" || true)
  sleep "$seconds"
  g1=$(ticks $glowvane) c1=$(ticks $cava) t1=$(date +%s.%N)
  frames1=$(grep -c " OUT 69" "$run/trace" || true)
  cava_bytes=$(stat -c %s "$run/cava.out" 2>/dev/null || echo 0)

  awk -v g=$((g1 - g0)) -v c=$((c1 - c0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" \
      -v frames=$((frames1 - frames0)) -v cb="$cava_bytes" "BEGIN {
    wall = t1 - t0
    gms = 1000 * g / hz / wall; cms = 1000 * c / hz / wall
    printf \"over %.1f s (CPU clock %d Hz):\\n\", wall, hz
    printf \"  glowvane: %.1f ms/s = %.2f%% of one core (%d band frames, %.1f/s)\\n\", gms, gms / 10, frames, frames / wall
    printf \"  cava:     %.1f ms/s = %.2f%% of one core (%d bytes of raw output)\\n\", cms, cms / 10, cb
    if (c > 0) printf \"  glowvane / cava = %.3f\\n\", g / c
  }"
' glowvane-cpu "$build" "$seconds"
