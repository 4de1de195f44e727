#!/usr/bin/env bash
# bench/keyvane/keyvane_startup.sh [build folder] [runs]: start-up of Keyvane to its first
# painted window, and its resident memory then, as the median of several
# runs. Goal: under 300 ms and 80 MB.
#
# Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
set -euo pipefail
build=${1:-build/release}
runs=${2:-11}
probe="$build/bin/keyvane_startup_probe"
[ -x "$probe" ] || { echo "missing $probe (build the benchmarks first)" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$probe" >/dev/null 2>&1 || true  # warm the file cache once
times=()
rss=()
for ((i = 0; i < runs; i++)); do
  read -r ms kb < <(KV_LAUNCH_NS=$(date +%s%N) "$probe" 2>/dev/null)
  times+=("$ms")
  rss+=("$kb")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms=$(median "${times[@]}")
kb=$(median "${rss[@]}")
echo "runs: $runs  platform: $QT_QPA_PLATFORM"
echo "start-up to first paint, median: ${ms} ms   (all: ${times[*]})"
echo "resident memory at first paint, median: $((kb / 1024)) MB ($kb kB)"
