#!/usr/bin/env bash
# A private PulseAudio server for tests: its only device, and so the default
# one, is a null sink, which plays into nothing and whose monitor records what
# is played. Tests play tones into it and capture them without touching the
# machine's own sound.
#
#   pulse-session.sh run CMD [ARG...]   starts a server, runs CMD with the
#                                       variables below set and no other
#                                       PULSE_* variable, stops the server;
#                                       exits with CMD's status (without
#                                       pulseaudio, runs CMD alone)
#   pulse-session.sh start [--no-sink]  starts a server and prints the variables
#                                       to use it, one NAME=value per line
#   pulse-session.sh stop DIR           stops the server of KV_PULSE_SESSION=DIR
#
# Variables: PULSE_SERVER (the server's socket), PULSE_COOKIE (kept in the
# session, so clients write nothing to $HOME), PULSE_CLIENTCONFIG (an empty
# client configuration of the session's, read instead of the user's own, so
# that no default sink or server of the user's applies), KV_PULSE_SESSION (the
# session's folder, which marks the server as a private one that tests may
# change) and KV_PULSE_SINK (the null sink's name; empty with --no-sink).
#
# start exits with 3 when pulseaudio is not installed.
set -euo pipefail

sink=kv_null
here=$(cd "$(dirname "$0")" && pwd)

# The user's PULSE_* settings name their own servers, folders, configuration
# and devices (PULSE_SINK, a sink that a private server does not have): a
# private server and the clients that run inside it read none of them.
forget_user_settings() {
  local name
  for name in $(compgen -e); do
    case "$name" in PULSE_*) unset "$name" ;; esac
  done
}

start() {
  local with_sink=1
  if [ "${1:-}" = "--no-sink" ]; then with_sink=0; fi
  if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
    echo "pulse-session: pulseaudio is not installed" >&2
    return 3
  fi
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/kv-pulse.XXXXXX")
  : >"$dir/client.conf"
  local modules=(-L "module-native-protocol-unix socket=$dir/native auth-anonymous=1")
  # A float sink at 48 kHz, as desktop servers mix: the capture has to
  # convert and must not assume the server's default rate.
  if [ $with_sink -eq 1 ]; then
    modules+=(-L "module-null-sink sink_name=$sink rate=48000 format=float32le")
  fi
  # -n: none of the system's default modules (no real devices, no
  # suspend-on-idle, no restored volumes); the server's own state stays in $dir.
  # A server takes the name org.PulseAudio1 on the session bus it finds, and
  # gives up when another server holds it: a desktop's own server, or another
  # private one. This one finds none: its bus address leads nowhere, and
  # without DISPLAY libdbus cannot start a bus for the display either. So any
  # number of them run beside the desktop's server and beside each other.
  forget_user_settings
  env -u DISPLAY -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-bus" \
    HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir/config XDG_STATE_HOME=$dir/state \
    setsid pulseaudio -n --daemonize=no --system=no --use-pid-file=no --exit-idle-time=-1 \
    "${modules[@]}" </dev/null >"$dir/log" 2>&1 &
  echo $! >"$dir/pid"
  for _ in $(seq 100); do
    if PULSE_SERVER="unix:$dir/native" PULSE_COOKIE="$dir/cookie" PULSE_CLIENTCONFIG="$dir/client.conf" \
      pactl info >/dev/null 2>&1; then
      echo "PULSE_SERVER=unix:$dir/native"
      echo "PULSE_COOKIE=$dir/cookie"
      echo "PULSE_CLIENTCONFIG=$dir/client.conf"
      echo "KV_PULSE_SESSION=$dir"
      if [ $with_sink -eq 1 ]; then echo "KV_PULSE_SINK=$sink"; else echo "KV_PULSE_SINK="; fi
      return 0
    fi
    if ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "pulse-session: the server did not start:" >&2
  cat "$dir/log" >&2
  stop "$dir"
  return 1
}

# True while the process lives (a zombie that nobody reaps counts as gone).
alive() {
  [ -r "/proc/$1/stat" ] || return 1
  local state
  state=$(sed 's/^.*) //' "/proc/$1/stat" | cut -d' ' -f1)
  [ "$state" != Z ]
}

stop() {
  local dir=${1:?usage: $0 stop DIR}
  case "$dir" in */kv-pulse.*) ;; *) echo "pulse-session: not a session: $dir" >&2; return 2 ;; esac
  if [ -f "$dir/pid" ]; then
    local pid
    pid=$(cat "$dir/pid")
    if alive "$pid"; then
      kill -TERM "$pid" 2>/dev/null || true
      for _ in $(seq 50); do alive "$pid" || break; sleep 0.1; done
      if alive "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
    fi
  fi
  rm -rf "$dir"
}

run() {
  local vars status=0
  forget_user_settings
  vars=$(start) || status=$?
  if [ $status -eq 3 ]; then
    echo "pulse-session: running without a sound server; the tests that need one skip" >&2
    "$@"
    return
  fi
  [ $status -eq 0 ] || return $status
  local line
  while IFS= read -r line; do
    export "${line?}"
  done <<<"$vars"
  # KV_PULSE_SESSION stays set after run returns, when the trap fires.
  trap 'stop "$KV_PULSE_SESSION"' EXIT
  trap 'exit 130' INT TERM
  "$@" || status=$?
  return $status
}

case "${1:-}" in
  start) shift; start "$@" ;;
  stop) shift; stop "$@" ;;
  run) shift; [ $# -gt 0 ] || { echo "usage: $0 run CMD [ARG...]" >&2; exit 2; }; run "$@" ;;
  *) sed -n '2,/^set -euo/p' "$here/$(basename "$0")" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
esac
