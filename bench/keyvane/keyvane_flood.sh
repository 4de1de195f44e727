#!/usr/bin/env bash
# bench/keyvane/keyvane_flood.sh [build folder] [clicks]: Keyvane against a
# kbdsim that sends a function layer's read reply unasked, again and again:
#   flood: --unsolicited 10,1          (a whole reply every millisecond)
#   paced: --pace --unsolicited 10,7   (one report a millisecond, without end)
# For each, the CPU share of the Keyvane process over five seconds of the
# stream, its resident memory at the start and the end of them, and the time
# from a click on a tab to the new page's first paint (median and worst).
# Goal: every click painted within 100 ms; memory does not grow.
#
# Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
set -euo pipefail
build=${1:-build/release}
clicks=${2:-20}
probe="$build/bin/keyvane_flood_probe"
for tool in "$probe" "$build/bin/kbdsim"; do
  [ -x "$tool" ] || { echo "missing $tool (build the benchmarks first)" >&2; exit 2; }
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
run=$(mktemp -d "${TMPDIR:-/tmp}/keyvane-flood.XXXXXX")
sim=
cleanup() {
  [ -z "$sim" ] || kill "$sim" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {
  local name=$1
  shift
  export KBDSIM_SOCKET=$run/$name.sock
  "$build/bin/kbdsim" --socket "$KBDSIM_SOCKET" "$@" >"$run/$name.kbdsim.log" 2>&1 &
  sim=$!
  for _ in $(seq 50); do [ -S "$KBDSIM_SOCKET" ] && break; sleep 0.1; done
  KV_FLOOD_CLICKS=$clicks "$probe" >"$run/$name.txt" 2>"$run/$name.log" || true
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  sim=
  local cpu rss times=() timeouts
  cpu=$(awk '$1 == "cpu" {print $2}' "$run/$name.txt")
  rss=$(awk '$1 == "rss" {printf "%d MB -> %d MB", $2 / 1024, $3 / 1024}' "$run/$name.txt")
  mapfile -t times < <(awk '$1 == "click" && $2 != "timeout" {print $2}' "$run/$name.txt")
  timeouts=$(grep -c '^click timeout' "$run/$name.txt" || true)
  echo "$name ($*):"
  echo "  keyvane CPU over the stream: ${cpu:-?}% of one core"
  echo "  resident memory: ${rss:-?}"
  if ((timeouts > 0)); then
    echo "  click to painted page: worst 10000 ms: a click not painted within 10 s, the probe gave up"
  elif ((${#times[@]} > 0)); then
    echo "  click to painted page: median $(median "${times[@]}") ms, worst $(printf '%s\n' "${times[@]}" | sort -n | tail -1) ms (${#times[@]} clicks)"
  fi
  grep '^caption' "$run/$name.txt" | sed 's/^/  /' || true
}

measure flood --unsolicited 10,1
measure paced --pace --unsolicited 10,7
