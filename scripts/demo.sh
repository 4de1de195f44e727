#!/usr/bin/env bash
# Installs what is missing, builds, and shows the programs working against the
# simulated keyboard: starts kbdsim on a private socket, then Keyvane (and
# Glowvane beside it when it is built). Arguments go to kbdsim, e.g.
#     scripts/demo.sh --versions 1,3,1      # a keyboard whose firmware must be updated
#     scripts/demo.sh --leds single --pace --trace /tmp/kbdsim.trace
# The simulator is stopped when the demo ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
bin=build/release/bin

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/kbdsim-demo.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$run_dir"
}
trap cleanup EXIT INT TERM

export KBDSIM_SOCKET="$run_dir/kbdsim.sock"
"$bin/kbdsim" --socket "$KBDSIM_SOCKET" "$@" &
pids+=($!)
# Wait for the socket, but not for a simulator that failed to start.
for _ in $(seq 1 50); do
  [ -S "$KBDSIM_SOCKET" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { echo "kbdsim did not start" >&2; exit 1; }
  sleep 0.1
done

if [ -x "$bin/glowvane" ]; then
  "$bin/glowvane" &
  pids+=($!)
fi
"$bin/keyvane"
