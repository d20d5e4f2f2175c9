#!/usr/bin/env bash
# Installs what is missing, checks the house rules (formatting, the layers' includes), builds
# with warnings as errors, and runs every test: the full suite in a debug build, then the unit
# tests again under the address and undefined-behaviour sanitizers (clang 14), with a short run
# of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
scripts/check-includes.sh

jobs=$(nproc)
export ALSOFT_DRIVERS=null

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTEELWAY_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTEELWAY_SANITIZE=ON -DSTEELWAY_WERROR=ON \
  -DSTEELWAY_BENCH=OFF -DSTEELWAY_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14
cmake --build build/asan -j "$jobs"
# The long drives of every shipped level and the window's smoke test ran above; under the
# sanitizers, whose frames cost several times as much, the unit tests, the scenarios, the soak
# (shorter there) and the fuzzers run.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" \
  -E '^(ShippedLevels/(LevelDriveTest|AutopilotLevel)\.|level_render_smoke_test$)'

