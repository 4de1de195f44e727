#!/usr/bin/env bash
# run.sh [runs]: builds the dispatch fuzzer with clang, AddressSanitizer and
# coverage into build/fuzz and runs it for the given number of inputs
# (default 100000; each input carries up to 16 frames).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-100000}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKV_SANITIZE=address -DKV_BUILD_BENCH=OFF -DKV_BUILD_FUZZ=ON \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build/fuzz --target fuzz_dispatch
corpus=build/fuzz/corpus
mkdir -p "$corpus"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
  build/fuzz/fuzz/fuzz_dispatch -runs="$runs" -max_len=1025 -timeout=10 \
  -artifact_prefix=build/fuzz/ "$corpus"
