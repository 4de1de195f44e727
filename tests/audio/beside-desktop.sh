#!/usr/bin/env bash
# The private sound servers of scripts/pulse-session.sh beside a desktop's
# own, as a developer runs the tests from a login session.
#
#   beside-desktop.sh AUDIO_PULSE_TEST GLOWVANE_PULSE_TEST
#
# In a session bus of its own (dbus-run-session), a "desktop" PulseAudio
# takes org.PulseAudio1 on that bus and serves $XDG_RUNTIME_DIR/pulse/native,
# where a client without PULSE_SERVER finds it. Beside it:
#   - two private servers start, and the desktop's keeps the name;
#   - the pulse tests pass, once inside a stage's server as scripts/test.sh
#     runs them, once starting their own as a bare ctest does;
#   - the desktop's sink keeps its volume, stays the default and is never
#     suspended: the tests never touch the desktop's sound.
# Then, on a virtual display with no bus address, where libdbus would start a
# bus for the display by itself, two private servers start as well.
#
# Exits with 77 (skipped) where dbus-run-session or pulseaudio is missing.
set -euo pipefail

audio_test=${1:?usage: $0 AUDIO_PULSE_TEST GLOWVANE_PULSE_TEST}
glowvane_test=${2:?usage: $0 AUDIO_PULSE_TEST GLOWVANE_PULSE_TEST}
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)

for tool in dbus-run-session dbus-send pulseaudio pactl; do
  if ! command -v "$tool" >/dev/null; then
    echo "beside-desktop: $tool is not installed; skipped" >&2
    exit 77
  fi
done
if [ -z "${KV_BESIDE_DESKTOP_BUS:-}" ]; then
  exec env KV_BESIDE_DESKTOP_BUS=1 dbus-run-session -- "$0" "$@"
fi

# Whatever server the caller's stage runs is not ours to use here.
unset PULSE_SERVER PULSE_COOKIE KV_PULSE_SESSION KV_PULSE_SINK

fail() {
  echo "beside-desktop: $*" >&2
  exit 1
}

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
      PULSE_SERVER="unix:$(session_of "$vars")/native" pactl info >/dev/null || status=2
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
desktop_pid=
cleanup() {
  if [ -n "$desktop_pid" ]; then
    kill "$desktop_pid" 2>/dev/null || true
    wait "$desktop_pid" 2>/dev/null || true
  fi
  rm -rf "$desktop"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$desktop/pulse"
# The desktop's clients keep their cookie here, not in $HOME.
export PULSE_COOKIE=$desktop/cookie
HOME=$desktop XDG_RUNTIME_DIR=$desktop XDG_CONFIG_HOME=$desktop/config XDG_STATE_HOME=$desktop/state \
  pulseaudio -n --daemonize=no --system=no --use-pid-file=no --exit-idle-time=-1 \
  -L "module-native-protocol-unix socket=$desktop/pulse/native auth-anonymous=1" \
  -L "module-null-sink sink_name=desktop_sink" </dev/null >"$desktop/log" 2>&1 &
desktop_pid=$!
export XDG_RUNTIME_DIR=$desktop
owner=
for _ in $(seq 100); do
  owner=$(pulse_name_owner) && [ -n "$owner" ] && pactl info >/dev/null 2>&1 && break
  owner=
  kill -0 "$desktop_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$owner" ] || { cat "$desktop/log" >&2; fail "the desktop's server did not start"; }
pactl set-sink-volume desktop_sink 37%

two_private_servers "beside the desktop's server"
"$scripts/pulse-session.sh" run "$audio_test" || fail "$(basename "$audio_test") failed in a stage's server"
"$glowvane_test" || fail "$(basename "$glowvane_test") failed with a server of its own"

[ "$(pulse_name_owner)" = "$owner" ] || fail "the desktop's server lost org.PulseAudio1"
[ "$(pactl get-default-sink)" = desktop_sink ] || fail "the desktop's default sink changed"
pactl get-sink-volume desktop_sink | grep -q ' 37% ' ||
  fail "the desktop's sink volume changed: $(pactl get-sink-volume desktop_sink)"
! pactl list short sinks | grep -q SUSPENDED || fail "the desktop's sink was suspended"

# A display and no bus address: libdbus would start a bus for the display.
if command -v Xvfb >/dev/null && command -v dbus-launch >/dev/null; then
  env -u DBUS_SESSION_BUS_ADDRESS "$scripts/x-session.sh" run \
    bash -c "$(declare -f fail session_of two_private_servers); scripts=$scripts
             two_private_servers 'on a display without a bus'"
else
  echo "beside-desktop: Xvfb or dbus-launch is not installed; the display case is skipped" >&2
fi
echo "beside-desktop: private servers start and the pulse tests pass beside a desktop's server"
