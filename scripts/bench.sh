#!/usr/bin/env bash
# Builds a release build and runs every benchmark (under a virtual X server:
# some of them open windows). Arguments go to the Google Benchmark programs:
#
#   bash scripts/bench.sh --benchmark_filter=Blind
#   bash scripts/bench.sh --benchmark_filter=NONE    only starts each program
#
# bench_largefiles times whole program runs with its own options instead, and
# its full sizes (a 20 MB settings file, a 20-million-line swatch list) take
# minutes; LARGEFILES_OPTIONS hands it smaller ones:
#
#   LARGEFILES_OPTIONS="--settings-mb 1 --swatch-lines 10000" bash scripts/bench.sh
#
# bench_swatchsteps (the whole-list steps against their floors) and
# bench_startup (start-up against the yardstick window) are plain timed
# programs too: SWATCHSTEPS_OPTIONS and STARTUP_OPTIONS hand them theirs:
#
#   SWATCHSTEPS_OPTIONS="--lines 1000,100000 --rounds 3 --only export" bash scripts/bench.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build "$ROOT/build-release" -DCMAKE_BUILD_TYPE=Release -DQICAIXIA_TESTS=OFF
read -r -a largefiles_options <<<"${LARGEFILES_OPTIONS:-}"
read -r -a swatchsteps_options <<<"${SWATCHSTEPS_OPTIONS:-}"
read -r -a startup_options <<<"${STARTUP_OPTIONS:-}"
failed=()
for b in "$ROOT"/build-release/bench/bench_*; do
  # The build keeps folders named bench_*_autogen beside the programs.
  [ -f "$b" ] && [ -x "$b" ] || continue
  name="$(basename "$b")"
  echo "== $name"
  case "$name" in
    bench_largefiles) args=("${largefiles_options[@]}") ;;
    bench_swatchsteps) args=("${swatchsteps_options[@]}") ;;
    bench_startup) args=("${startup_options[@]}") ;;
    *) args=("$@") ;;
  esac
  # One failing benchmark does not keep the others from running.
  xvfb-run -a -s "-screen 0 1920x1080x24" "$b" "${args[@]}" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
