#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a number of seconds.
#   scripts/fuzz.sh [SECONDS [TARGET...]]     default: 300 seconds each for records registry heartbeat
# Inputs that add coverage are kept in build-fuzz-clang/corpus/<target>/ (the seeds in
# fuzz/corpus/ are only read). A crash, hang or leak leaves its input in
# build-fuzz-clang/findings/<target>/; copy it into fuzz/regressions/<target>/ so that the replay
# tests (ctest -R fuzz_) run it from then on. Exit status 1 when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(records registry heartbeat); fi
build=build-fuzz-clang

bash scripts/setup.sh fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZUMI_FUZZ=ON -DZUMI_TESTS=OFF \
  -DZUMI_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# The registry target makes and empties a directory for every input; on a memory file system that
# costs far less than on disk.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

status=0
for target in "${targets[@]}"; do
  case $target in
    records) max_len=65536 ;;
    registry) max_len=16384 ;;
    *) max_len=8192 ;;
  esac
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len"
    -print_final_stats=1 -artifact_prefix="$build/findings/$target/")
  if [[ -f fuzz/dictionaries/$target.dict ]]; then options+=(-dict="fuzz/dictionaries/$target.dict"); fi
  corpora=("$build/corpus/$target" "fuzz/corpus/$target")
  if [[ -d fuzz/regressions/$target ]]; then corpora+=("fuzz/regressions/$target"); fi
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/fuzz/fuzz_$target" "${options[@]}" "${corpora[@]}"; then
    echo "== fuzz_$target found a problem; see $build/findings/$target/"
    status=1
  fi
done
exit $status
