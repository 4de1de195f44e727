#!/usr/bin/env bash
# Shows the two programs working against the simulated keyboard: installs
# what they need (scripts/packages.txt), builds keyvane, glowvane and kbdsim
# into build/demo, starts kbdsim on a private socket, then Keyvane, and
# Glowvane once Keyvane's window is up, so that Glowvane's lies above it, at
# the bottom of the screen. Where no sound server answers, Glowvane gets a
# private one (the one the tests use), into which the demo plays tones that
# rise and fall until it stops. Closing Keyvane, or Ctrl+C, stops everything
# the demo started. Arguments go to kbdsim, e.g.
#     scripts/demo.sh --versions 1,3,1      # a keyboard whose firmware must be updated
#     scripts/demo.sh --leds single --pace --trace /tmp/kbdsim.trace
set -euo pipefail
cd "$(dirname "$0")/.."
step() { echo "==> $*"; }

step "Installing the Debian packages the programs need, where missing"
scripts/deps.sh packages.txt

step "Building keyvane, glowvane and kbdsim into build/demo"
mkdir -p build
log=build/demo-build.log
if ! scripts/build.sh demo >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "The build failed; all of its output is in $log" >&2
  exit 1
fi
bin=build/demo/bin

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/kbdsim-demo.XXXXXX")
pids=()
pulse_session=
cleanup() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if [ -n "$pulse_session" ]; then
    scripts/pulse-session.sh stop "$pulse_session" || true
  fi
  rm -rf "$run_dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "Starting the simulated keyboard (kbdsim)"
export KBDSIM_SOCKET="$run_dir/kbdsim.sock"
"$bin/kbdsim" --socket "$KBDSIM_SOCKET" "$@" &
pids+=($!)
# Wait for the socket, but not for a simulator that failed to start.
for _ in $(seq 1 50); do
  [ -S "$KBDSIM_SOCKET" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { echo "kbdsim did not start" >&2; exit 1; }
  sleep 0.1
done

step "Starting Keyvane"
"$bin/keyvane" &
keyvane=$!
pids+=("$keyvane")

# Tones into the private server's null sink, each a whole tone (9/8) above
# the one before, from 50 Hz to about 12 kHz and back down, until the demo
# stops: the server's own sine generator, one tone at a time. Run in a
# subshell of its own; the pause between two tones is ended with it.
play_tones() {
  local sink=$1 up=() down=() f=50 i tone previous=
  while [ "$f" -le 12000 ]; do up+=("$f"); f=$((f * 9 / 8)); done
  for ((i = ${#up[@]} - 2; i > 0; i--)); do down+=("${up[i]}"); done
  pause=
  trap '[ -z "$pause" ] || kill "$pause" 2>/dev/null; exit 0' TERM
  while :; do
    for f in "${up[@]}" "${down[@]}"; do
      tone=$(pactl load-module module-sine sink="$sink" frequency="$f") || return 0
      if [ -n "$previous" ]; then pactl unload-module "$previous" || true; fi
      previous=$tone
      sleep 0.12 &
      pause=$!
      wait "$pause"
    done
  done
}

glowvane_env=()
sink=
if pactl info >/dev/null 2>&1; then
  step "Starting Glowvane on the desktop's sound server"
else
  step "Starting Glowvane on a sound server of its own (none answers here), which plays rising and falling tones"
  if vars=$(scripts/pulse-session.sh start); then
    while IFS= read -r line; do
      case "$line" in
        PULSE_*) glowvane_env+=("$line") ;;
        KV_PULSE_SESSION=*) pulse_session=${line#KV_PULSE_SESSION=} ;;
        KV_PULSE_SINK=*) sink=${line#KV_PULSE_SINK=} ;;
      esac
    done <<<"$vars"
    (export "${glowvane_env[@]}"; play_tones "$sink") >/dev/null 2>&1 &
    pids+=($!)
  else
    echo "    (it could not be started: Glowvane will say it has no sound)" >&2
  fi
fi
# Glowvane's window is shown after Keyvane's, so that it lies above it, with
# or without a window manager, and in the bottom right corner of the screen
# (Qt's -qwindowgeometry), part of which Keyvane's, in the middle, leaves
# free: neither hides the other, even at 1366 x 768. Keyvane opens the
# keyboard a second after its window shows, so its window is up once a
# second connection to the simulator's socket is listed. A Keyvane that has
# not opened it within ten seconds is not waited for any longer.
kbdsim_connections() { grep -c -F " $KBDSIM_SOCKET" /proc/net/unix 2>/dev/null || true; }
for _ in $(seq 1 100); do
  [ "$(kbdsim_connections)" -ge 2 ] 2>/dev/null && break
  kill -0 "$keyvane" 2>/dev/null || break
  sleep 0.1
done
env "${glowvane_env[@]}" "$bin/glowvane" -qwindowgeometry -0-0 &
pids+=($!)

echo "To stop the demo, close Keyvane's window or press Ctrl+C here."
wait "$keyvane" || true
