#!/usr/bin/env bash
# A private virtual X display for tests, with or without a notification area
# (trayer) on it, so that window tests run on a real X server as well as on
# Qt's offscreen platform.
#
#   x-session.sh run [--tray] CMD [ARG...]   starts a display, runs CMD with the
#                                            variables below set, stops the
#                                            display; exits with CMD's status
#                                            (without Xvfb, runs CMD alone)
#
# Variables: DISPLAY, QT_QPA_PLATFORM=xcb, KV_X_SESSION (the session's folder)
# and KV_X_TRAY (1 when a notification area runs, else 0).
set -euo pipefail

run() {
  local tray=0
  if [ "${1:-}" = "--tray" ]; then tray=1; shift; fi
  if ! command -v Xvfb >/dev/null || { [ $tray -eq 1 ] && ! command -v trayer >/dev/null; }; then
    echo "x-session: Xvfb or trayer is not installed; the tests that need them skip" >&2
    unset KV_X_SESSION
    "$@"
    return
  fi
  # Globals: the exit trap runs after run has returned.
  dir=$(mktemp -d "${TMPDIR:-/tmp}/kv-x.XXXXXX")
  # -displayfd: the server picks a free display and tells its number.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
  xpid=$! tpid=
  trap 'kill $tpid $xpid 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$dir"' EXIT
  trap 'exit 130' INT TERM
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 $xpid 2>/dev/null || { cat "$dir/log" >&2; return 1; }
    sleep 0.05
  done
  export DISPLAY=":$(tr -d '\n' <"$dir/display")"
  export QT_QPA_PLATFORM=xcb KV_X_SESSION=$dir KV_X_TRAY=$tray
  if [ $tray -eq 1 ]; then
    trayer --expand false --widthtype pixel --width 120 >"$dir/trayer.log" 2>&1 &
    tpid=$!
  fi
  local status=0
  "$@" || status=$?
  return $status
}

case "${1:-}" in
  run) shift; [ $# -gt 0 ] || { echo "usage: $0 run [--tray] CMD [ARG...]" >&2; exit 2; }; run "$@" ;;
  *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
esac
