#!/usr/bin/env bash
# build.sh [release|asan|tsan|demo]: configures and builds into build/<kind>.
# demo builds only the two programs and kbdsim, without tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
targets=()
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=address -DKV_BUILD_BENCH=OFF) ;;
  tsan)    flags=(-DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=thread -DKV_BUILD_BENCH=OFF) ;;
  demo)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF)
           targets=(--target keyvane glowvane kbdsim) ;;
  *) echo "usage: $0 [release|asan|tsan|demo]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$kind" "${targets[@]}"
