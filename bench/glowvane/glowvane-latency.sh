#!/usr/bin/env bash
# glowvane-latency.sh [CYCLES]: latency from a tone's start to the first band
# frame that shows it, in a private sound server (scripts/pulse-session.sh).
# BUILD names the build folder (build/release). Goal: under 100 ms.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BUILD:-build/release}/bench/bench_glowvane_latency
[ -x "$bin" ] || { echo "build $bin first (scripts/build.sh release)" >&2; exit 2; }
scripts/pulse-session.sh run "$bin" "${1:-20}"
