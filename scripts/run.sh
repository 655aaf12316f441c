#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build "$ROOT/build" -DQICAIXIA_TESTS=OFF -DQICAIXIA_BENCH=OFF
exec "$ROOT/build/qicaixia" "$@"
