#!/usr/bin/env bash
# Installs what is missing, builds, runs the fuzzers briefly (FUZZ_SECONDS each,
# default 20, 0 skips them) and then every test, each test process under an
# X server of its own.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
if [ "${FUZZ_SECONDS:-20}" -gt 0 ]; then
  bash "$ROOT/scripts/fuzz.sh" "${FUZZ_SECONDS:-20}"
fi
build "$ROOT/build"
cd "$ROOT/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
