#!/usr/bin/env bash
# Installs what is missing, runs the fuzzers briefly (FUZZ_SECONDS each,
# default 20, 0 skips them), then builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them, each test process under an X
# server of its own. Any sanitizer report, a leak included, fails its test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
if [ "${FUZZ_SECONDS:-20}" -gt 0 ]; then
  bash "$ROOT/scripts/fuzz.sh" "${FUZZ_SECONDS:-20}"
fi
build "$ROOT/build-asan" -DQICAIXIA_SANITIZE=ON -DQICAIXIA_TESTS=ON
cd "$ROOT/build-asan"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
