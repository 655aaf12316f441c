#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of
# seconds (default 20). Any crash, hang, leak or sanitizer report fails.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
SECONDS_EACH="${1:-20}"
install_packages
build "$ROOT/build-fuzz" -DQICAIXIA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++
export QT_QPA_PLATFORM=offscreen

# One target: its own corpus and log; prints its last line, or its log's
# tail when it fails.
run_target() {
  local name="$1" corpus="$ROOT/build-fuzz/corpus/$1" log="$ROOT/build-fuzz/$1.log"
  local seeds=()
  mkdir -p "$corpus"
  [ -d "$ROOT/fuzz/seeds/$name" ] && seeds+=("$ROOT/fuzz/seeds/$name")
  if ! (cd "$ROOT/build-fuzz/fuzz" && "./$name" -max_total_time="$SECONDS_EACH" -timeout=10 \
      -rss_limit_mb=2048 -max_len=4096 "$corpus" "${seeds[@]}" >"$log" 2>&1); then
    tail -n 40 "$log"
    echo "$name failed"
    return 1
  fi
  echo "== $name: $(grep -E '^(Done|#[0-9]+.*DONE)' "$log" | tail -n 1 || true)"
}

# The targets run side by side, as many at once as there are cores (each is
# one process), every one for its full time.
echo "== ${SECONDS_EACH}s each, $(nproc) at a time"
failed=0
running=0
for target in "$ROOT"/fuzz/*.cpp; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$(basename "$target" .cpp)" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
