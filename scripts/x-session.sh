#!/usr/bin/env bash
# A private virtual X display for tests, with or without a notification area
# (trayer) on it, so that window tests run on a real X server as well as on
# Qt's offscreen platform.
#
#   x-session.sh run [--tray] [--no-bus] CMD [ARG...]
#       starts a display, runs CMD with the variables below set, stops the
#       display; exits with CMD's status (without Xvfb, runs CMD alone)
#
# The display has a session bus of its own, so that its programs reach no
# desktop's bus (and its notification area) and, on a machine without one,
# start none for the display, which would write into $HOME/.dbus. --no-bus
# leaves DBUS_SESSION_BUS_ADDRESS as the caller has it.
#
# Variables: DISPLAY, QT_QPA_PLATFORM=xcb, KV_X_SESSION (the session's folder),
# KV_X_TRAY (1 when a notification area runs, else 0) and, unless --no-bus,
# DBUS_SESSION_BUS_ADDRESS.
set -euo pipefail

run() {
  local tray=0 bus=1
  while :; do
    case "${1:-}" in
      --tray) tray=1; shift ;;
      --no-bus) bus=0; shift ;;
      *) break ;;
    esac
  done
  [ $# -gt 0 ] || usage
  if ! command -v Xvfb >/dev/null || { [ $tray -eq 1 ] && ! command -v trayer >/dev/null; } ||
    { [ $bus -eq 1 ] && ! command -v dbus-daemon >/dev/null; }; then
    echo "x-session: Xvfb, trayer or dbus-daemon is not installed; the tests that need them skip" >&2
    unset KV_X_SESSION
    "$@"
    return
  fi
  # Globals: the exit trap runs after run has returned.
  dir=$(mktemp -d "${TMPDIR:-/tmp}/kv-x.XXXXXX")
  # -displayfd: the server picks a free display and tells its number.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
  xpid=$! tpid= bpid=
  trap 'kill $tpid $bpid $xpid 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$dir"' EXIT
  trap 'exit 130' INT TERM
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 $xpid 2>/dev/null || { cat "$dir/log" >&2; return 1; }
    sleep 0.05
  done
  export DISPLAY=":$(tr -d '\n' <"$dir/display")"
  export QT_QPA_PLATFORM=xcb KV_X_SESSION=$dir KV_X_TRAY=$tray
  if [ $bus -eq 1 ]; then
    # The bus keeps its runtime files in the display's folder too; --fork
    # returns once it listens.
    bpid=$(XDG_RUNTIME_DIR=$dir dbus-daemon --session --fork --nopidfile --print-pid=1 \
      --address="unix:path=$dir/bus" 2>"$dir/bus.log") || { cat "$dir/bus.log" >&2; return 1; }
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
  fi
  if [ $tray -eq 1 ]; then
    trayer --expand false --widthtype pixel --width 120 >"$dir/trayer.log" 2>&1 &
    tpid=$!
  fi
  local status=0
  "$@" || status=$?
  return $status
}

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
}

case "${1:-}" in
  run) shift; run "$@" ;;
  *) usage ;;
esac
