#!/usr/bin/env bash
# capture-cpu.sh [SECONDS]: the share of one core that the loopback capture
# takes while a 1 kHz tone plays at 48 kHz into a private sound server
# (scripts/pulse-session.sh). BUILD names the build folder (build/release).
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BUILD:-build/release}/bench/bench_capture_cpu
seconds=${1:-10}
[ -x "$bin" ] || { echo "build $bin first (scripts/build.sh release)" >&2; exit 2; }
# shellcheck disable=SC2016  # expanded by the inner shell
scripts/pulse-session.sh run bash -c '
  sox -n -t raw -r 48000 -c 2 -e signed -b 16 - synth "$(($2 + 3))" sine 1000 vol 0.5 |
    pacat --raw --format=s16le --rate=48000 --channels=2 --latency-msec=40 &
  player=$!
  status=0
  "$1" "$2" || status=$?
  kill "$player" 2>/dev/null || true
  wait "$player" 2>/dev/null || true
  exit $status' capture-cpu "$bin" "$seconds"
