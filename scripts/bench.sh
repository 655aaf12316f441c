#!/usr/bin/env bash
# Builds a release build and runs every benchmark.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build "$ROOT/build-release" -DCMAKE_BUILD_TYPE=Release -DQICAIXIA_TESTS=OFF
for b in "$ROOT"/build-release/bench/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
