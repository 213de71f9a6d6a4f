#!/usr/bin/env bash
# Builds the benchmarks in Release and runs bench_storage; arguments go to bench_storage.
#   bench/run.sh                      all figures (about two minutes on a 2-core machine)
#   bench/run.sh --items 10000 --corpus mix --fresh-items 0
# BUILD_DIR chooses the build folder (default: build/release in the repository).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$repo/build/release}"

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" bench_storage stowit-fixture
"$build/bin/bench_storage" "$@"
