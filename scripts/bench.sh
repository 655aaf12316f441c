#!/usr/bin/env bash
# Builds a release build and runs every benchmark (under a virtual X server:
# some of them open windows).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build "$ROOT/build-release" -DCMAKE_BUILD_TYPE=Release -DQICAIXIA_TESTS=OFF
for b in "$ROOT"/build-release/bench/bench_*; do
  [ -x "$b" ] && xvfb-run -a -s "-screen 0 1920x1080x24" "$b" "$@"
done
