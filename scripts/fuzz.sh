#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of
# seconds (default 20). Any crash, hang, leak or sanitizer report fails.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
SECONDS_EACH="${1:-20}"
install_packages
build "$ROOT/build-fuzz" -DQICAIXIA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++
export QT_QPA_PLATFORM=offscreen
for target in "$ROOT"/fuzz/*.cpp; do
  name="$(basename "$target" .cpp)"
  corpus="$ROOT/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$ROOT/fuzz/seeds/$name" ] && seeds+=("$ROOT/fuzz/seeds/$name")
  echo "== $name: ${SECONDS_EACH}s"
  log="$ROOT/build-fuzz/$name.log"
  if ! (cd "$ROOT/build-fuzz/fuzz" && "./$name" -max_total_time="$SECONDS_EACH" -timeout=10 \
      -rss_limit_mb=2048 -max_len=4096 "$corpus" "${seeds[@]}" >"$log" 2>&1); then
    tail -n 40 "$log"
    echo "$name failed"
    exit 1
  fi
  grep -E '^(Done|#[0-9]+.*DONE)' "$log" | tail -n 1 || true
done
