#!/usr/bin/env bash
# The quick loop while working: a plain build (no sanitizers, no fuzzers)
# in build-dev/ and its tests, all of them or those whose names match the
# pattern given (a ctest -R regular expression).
#
#   bash scripts/quick-test.sh                    every test
#   bash scripts/quick-test.sh 'SettingsTest\.'   the tests that match
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build "$ROOT/build-dev" -DQICAIXIA_TESTS=ON -DQICAIXIA_BENCH=OFF
cd "$ROOT/build-dev"
if [ $# -gt 0 ]; then
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -R "$1"
else
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600
fi
