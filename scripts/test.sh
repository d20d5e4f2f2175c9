#!/usr/bin/env bash
# Installs what is missing, checks the house rules (formatting, the layers' includes), builds
# with warnings as errors, and runs every test: the full suite in a debug build, then the unit
# tests again under the address and undefined-behaviour sanitizers (clang 14), with a short run
# of each fuzz target. Both builds are optimised, with assertions kept: the debug build at -O2,
# where the tests cost a third of what they did at -Og (fifty levels are driven several ways), for
# about a third more compile; the sanitizer build at -O1. Both keep line tables only, which is all a
# failure's or a sanitizer's stack trace needs, and both build as unity builds (cmake/unity.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
scripts/check-includes.sh

jobs=$(nproc)
export ALSOFT_DRIVERS=null

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g1" \
  -DSTEELWAY_WERROR=ON -DSTEELWAY_UNITY=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DSTEELWAY_SANITIZE=ON -DSTEELWAY_WERROR=ON -DSTEELWAY_UNITY=ON -DSTEELWAY_BENCH=OFF -DSTEELWAY_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++-14
cmake --build build/asan -j "$jobs"
# Every shipped level's checks, drives, full-throttle runs and soak, their tour views, and the
# window's smoke test (built in the plain build only) ran above; under the sanitizers, whose frames
# cost several times as much, the unit tests, the scenarios and the fuzzers run, and the level
# checks, the full-throttle runs and the soak (shorter there) on one level of each world.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j "$jobs" \
  -E '^(ShippedLevels/|EveryLevelFile/|TourViews\.)'
ctest --test-dir build/asan --output-on-failure -j "$jobs" -R \
  '^(ShippedLevels/(ShippedLevelScene\..*/|Soak\..*/Level)|EveryLevelFile/FlatOutTest\..*/\()(1|14|25|35|45)([ ,]|$)'

