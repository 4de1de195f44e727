#!/usr/bin/env bash
# The private sound servers of scripts/pulse-session.sh beside a desktop's
# own, as a developer runs the tests from a login session.
#
#   beside-desktop.sh CASE AUDIO_PULSE_TEST GLOWVANE_PULSE_TEST
#
# In a session bus of its own, a "desktop" PulseAudio
# takes org.PulseAudio1 on that bus and serves $XDG_RUNTIME_DIR/pulse/native,
# where a client without settings of its own finds it. A second server stands
# for another one of the user's, which their settings may name instead: a
# network server in client.conf, or a launcher's PULSE_RUNTIME_PATH. CASE
# chooses the user's settings, one run of this script each, so that the cases
# run side by side:
#   none            no settings of the user's
#   pulse-server    PULSE_SERVER names the other server
#   runtime-path    PULSE_RUNTIME_PATH names the other server's folder
#   clientconfig    PULSE_CLIENTCONFIG names a file with the other server and
#                   a sink of the user's
#   client-conf     the same file as the user's ~/.config/pulse/client.conf
#   pulse-sink      PULSE_SINK and PULSE_SOURCE name a sink of the user's and
#                   its monitor, which no private server has
# In each:
#   - two private servers start, and the desktop's keeps the name;
#   - the pulse tests pass, once inside a stage's server as scripts/test.sh
#     runs them, once starting their own as a bare ctest does;
#   - neither the desktop's server nor the other one sees a client of the
#     tests; their sinks keep their volume, and the desktop's stays the
#     default and is never suspended.
# The case "display" starts two private servers on a virtual display with no
# bus address, where libdbus would start a bus for the display by itself; the
# checks after it are those above.
# This script's own clients address the server they check and read no
# settings of the user's.
#
# Exits with 77 (skipped) where dbus-daemon or pulseaudio is missing, or
# for the case "display" where Xvfb or dbus-launch is.
set -euo pipefail

usage="usage: $0 none|pulse-server|runtime-path|clientconfig|client-conf|pulse-sink|display AUDIO_PULSE_TEST GLOWVANE_PULSE_TEST"
case_name=${1:?$usage}
audio_test=${2:?$usage}
glowvane_test=${3:?$usage}
case "$case_name" in
  none | pulse-server | runtime-path | clientconfig | client-conf | pulse-sink | display) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)

for tool in dbus-daemon dbus-send pulseaudio pactl; do
  if ! command -v "$tool" >/dev/null; then
    echo "beside-desktop: $tool is not installed; skipped" >&2
    exit 77
  fi
done
if [ "$case_name" = display ] && ! { command -v Xvfb >/dev/null && command -v dbus-launch >/dev/null; }; then
  echo "beside-desktop: Xvfb or dbus-launch is not installed; skipped" >&2
  exit 77
fi

# Every PULSE_* and KV_PULSE_* variable: the user's sound settings, or those
# of the caller's stage server. None applies here; each case sets the user's
# settings it tries, and the script's own clients set their own.
forget_pulse_settings() {
  local name
  for name in $(compgen -e); do
    case "$name" in PULSE_* | KV_PULSE_*) unset "$name" ;; esac
  done
}
forget_pulse_settings
unset DISPLAY

fail() {
  echo "beside-desktop: $*" >&2
  exit 1
}

# pactl_at SOCKET ARG...: pactl on the server of SOCKET and no other.
pactl_at() {
  local socket=$1
  shift
  (
    forget_pulse_settings
    PULSE_SERVER="unix:$socket" PULSE_COOKIE="$desktop/cookie" PULSE_CLIENTCONFIG=/dev/null exec pactl "$@"
  )
}

# The index of the newest client the server of SOCKET has seen: the asking
# pactl's own, one past the previous one when nobody else came in between.
newest_client() { pactl_at "$1" list short clients | cut -f1 | sort -n | tail -1; }

pulse_name_owner() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetNameOwner string:org.PulseAudio1 2>/dev/null | tr -d ' '
}

session_of() { sed -n 's/^KV_PULSE_SESSION=//p' <<<"$1"; }

# Starts two private servers, checks that both answer and stops them again.
two_private_servers() {
  local first second status=0
  first=$("$scripts/pulse-session.sh" start) || fail "the first private server did not start ($1)"
  if second=$("$scripts/pulse-session.sh" start); then
    for vars in "$first" "$second"; do
      pactl_at "$(session_of "$vars")/native" info >/dev/null || status=2
    done
    "$scripts/pulse-session.sh" stop "$(session_of "$second")"
  else
    status=1
  fi
  "$scripts/pulse-session.sh" stop "$(session_of "$first")"
  [ $status -ne 1 ] || fail "a second private server did not start ($1)"
  [ $status -ne 2 ] || fail "a private server does not answer ($1)"
}

desktop=$(mktemp -d "${TMPDIR:-/tmp}/kv-desktop.XXXXXX")
bus_pid= desktop_pid= other=
cleanup() {
  if [ -n "$desktop_pid" ]; then
    kill "$desktop_pid" 2>/dev/null || true
    wait "$desktop_pid" 2>/dev/null || true
  fi
  if [ -n "$other" ]; then "$scripts/pulse-session.sh" stop "$other" || true; fi
  if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null || true; fi
  rm -rf "$desktop"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The desktop's session bus, its socket and runtime files in the test's
# folder; --fork returns once it listens.
bus_pid=$(XDG_RUNTIME_DIR=$desktop dbus-daemon --session --fork --nopidfile --print-pid=1 \
  --address="unix:path=$desktop/bus" 2>"$desktop/bus.log") ||
  { cat "$desktop/bus.log" >&2; fail "the session bus did not start"; }
export DBUS_SESSION_BUS_ADDRESS=unix:path=$desktop/bus

mkdir -p "$desktop/pulse"
desktop_socket=$desktop/pulse/native
HOME=$desktop XDG_RUNTIME_DIR=$desktop XDG_CONFIG_HOME=$desktop/config XDG_STATE_HOME=$desktop/state \
  pulseaudio -n --daemonize=no --system=no --use-pid-file=no --exit-idle-time=-1 \
  -L "module-native-protocol-unix socket=$desktop_socket auth-anonymous=1" \
  -L "module-null-sink sink_name=desktop_sink" </dev/null >"$desktop/log" 2>&1 &
desktop_pid=$!
owner=
for _ in $(seq 100); do
  owner=$(pulse_name_owner) && [ -n "$owner" ] && pactl_at "$desktop_socket" info >/dev/null 2>&1 && break
  owner=
  kill -0 "$desktop_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$owner" ] || { cat "$desktop/log" >&2; fail "the desktop's server did not start"; }
pactl_at "$desktop_socket" set-sink-volume desktop_sink 37%

# The user's other server, a private one, so that it needs no bus name.
vars=$("$scripts/pulse-session.sh" start) || fail "the user's other server did not start"
other=$(session_of "$vars")
other_socket=$other/native
pactl_at "$other_socket" set-sink-volume kv_null 53%

# The desktop as its clients find it: its runtime folder, client settings of
# its own instead of the user's, and a home of its own, where a case below
# writes the user's client.conf.
export XDG_RUNTIME_DIR=$desktop HOME=$desktop/home
mkdir -p "$HOME/.config/pulse"
: >"$desktop/client.conf"
export PULSE_CLIENTCONFIG=$desktop/client.conf
# A network server's user: the server, and a sink of it, in client.conf.
printf 'default-server = unix:%s\ndefault-sink = living_room\n' "$other_socket" >"$desktop/network.conf"

# The checks after a case NAME, with the newest clients the two servers had
# seen before it.
after_case() {
  local name=$1 desktop_seen=$2 other_seen=$3
  [ "$(newest_client "$desktop_socket")" -eq $((desktop_seen + 1)) ] ||
    fail "the desktop's server saw a client of the tests ($name)"
  [ "$(newest_client "$other_socket")" -eq $((other_seen + 1)) ] ||
    fail "the user's other server saw a client of the tests ($name)"
  [ "$(pulse_name_owner)" = "$owner" ] || fail "the desktop's server lost org.PulseAudio1 ($name)"
  [ "$(pactl_at "$desktop_socket" get-default-sink)" = desktop_sink ] ||
    fail "the desktop's default sink changed ($name)"
  pactl_at "$desktop_socket" get-sink-volume desktop_sink | grep -q ' 37% ' ||
    fail "the desktop's sink volume changed ($name): $(pactl_at "$desktop_socket" get-sink-volume desktop_sink)"
  ! pactl_at "$desktop_socket" list short sinks | grep -q SUSPENDED ||
    fail "the desktop's sink was suspended ($name)"
  pactl_at "$other_socket" get-sink-volume kv_null | grep -q ' 53% ' ||
    fail "the other server's sink volume changed ($name): $(pactl_at "$other_socket" get-sink-volume kv_null)"
}

# desktop_case NAME: the tests beside the desktop's server, with the user's
# settings that the caller exported.
desktop_case() {
  local desktop_seen other_seen
  desktop_seen=$(newest_client "$desktop_socket") other_seen=$(newest_client "$other_socket")
  two_private_servers "$1"
  "$scripts/pulse-session.sh" run "$audio_test" ||
    fail "$(basename "$audio_test") failed in a stage's server ($1)"
  "$glowvane_test" || fail "$(basename "$glowvane_test") failed with a server of its own ($1)"
  after_case "$1" "$desktop_seen" "$other_seen"
}

# A display and no bus address: libdbus would start a bus for the display.
display_case() {
  local desktop_seen other_seen
  desktop_seen=$(newest_client "$desktop_socket") other_seen=$(newest_client "$other_socket")
  env -u DBUS_SESSION_BUS_ADDRESS "$scripts/x-session.sh" run --no-bus \
    bash -c "$(declare -f fail forget_pulse_settings pactl_at session_of two_private_servers)
             scripts=$scripts desktop=$desktop
             two_private_servers '$1'" || exit 1
  after_case "$1" "$desktop_seen" "$other_seen"
}

case "$case_name" in
  none) desktop_case "beside the desktop's server" ;;
  pulse-server)
    export PULSE_SERVER=unix:$other_socket
    desktop_case "PULSE_SERVER names another server" ;;
  runtime-path)
    export PULSE_RUNTIME_PATH=$other
    desktop_case "PULSE_RUNTIME_PATH names another server's folder" ;;
  clientconfig)
    export PULSE_CLIENTCONFIG=$desktop/network.conf
    desktop_case "PULSE_CLIENTCONFIG names another server" ;;
  client-conf)
    unset PULSE_CLIENTCONFIG
    cp "$desktop/network.conf" "$HOME/.config/pulse/client.conf"
    desktop_case "the user's client.conf names another server" ;;
  pulse-sink)
    export PULSE_SINK=living_room PULSE_SOURCE=living_room.monitor
    desktop_case "PULSE_SINK and PULSE_SOURCE name a sink of the user's" ;;
  display) display_case "on a display without a bus" ;;
esac
echo "beside-desktop: private servers start beside a desktop's server and the pulse tests pass there ($case_name)"
