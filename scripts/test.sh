#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the
# address + undefined-behaviour sanitizer build, and the threaded tests under
# the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh packages.txt packages-tests.txt
jobs=$(nproc)
# A bare machine's session has no runtime folder: the tests get one of this
# run's, where Qt would make $TMPDIR/runtime-$USER and leave it behind.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kv-runtime.XXXXXX")
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

scripts/build.sh release
# Each stage runs inside its own private sound server (a null sink as the
# default device), which is stopped when the stage ends.
scripts/pulse-session.sh run \
  ctest --test-dir build/release --output-on-failure -j "$jobs"

scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  scripts/pulse-session.sh run ctest --test-dir build/asan --output-on-failure -j "$jobs"

scripts/build.sh tsan
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions="$PWD/scripts/tsan.supp" \
  scripts/pulse-session.sh run ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L threaded
echo "All tests passed."
