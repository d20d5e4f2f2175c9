#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game. Extra arguments go to
# the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTEELWAY_TESTS=OFF -DSTEELWAY_BENCH=OFF
cmake --build build/release --target steelway
exec build/release/app/steelway "$@"
