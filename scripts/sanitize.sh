#!/usr/bin/env bash
# Builds the core, scenario, POSIX and fuzz-replay tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ (only those targets) and runs them; any report fails.
# Prints how long the build and the run took.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=(test_text test_protocol test_model test_strip test_interaction test_creation
  test_tick test_lifecycle test_strip_glue test_notices test_switching test_creation_flow test_posix)
replays=(fuzz_records fuzz_registry fuzz_heartbeat)
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

start=$SECONDS
cmake -S . -B build-asan -G Ninja -DZUMI_WERROR=ON -DZUMI_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >/dev/null
cmake --build build-asan --target "${tests[@]}" "${replays[@]}"
built=$SECONDS

export ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "${tests[@]}"; do
  program=$(find build-asan/tests -type f -name "$name" -perm -u+x | head -n 1)
  echo "sanitized: $name"
  (cd "$(dirname "$program")" && "./$name" --gtest_brief=1)
done
ctest --test-dir build-asan -R "^($(IFS='|'; echo "${replays[*]}"))\$" --output-on-failure
echo "sanitized build: $((built - start)) s, run: $((SECONDS - built)) s"
