#!/usr/bin/env bash
# Runs the C++ tests under sanitizers, chosen by their CTest labels (tests/CMakeLists.txt):
# every test labelled "cpp" built with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/, and those labelled "child-processes" (children whose end a thread waits for) with
# ThreadSanitizer in build-tsan/. Each build holds only the programs with its label; tests that
# need a display bring up their own under Xvfb, as in the plain build. Any report fails. Like the
# plain build, each is a unity build.
# Prints how long each build and each run took.
# Usage: scripts/sanitize.sh [asan|tsan]...   (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."

kinds=("$@")
if ((${#kinds[@]} == 0)); then kinds=(asan tsan); fi
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
jobs=$(nproc)

# Builds the programs labelled LABEL in BUILD with the sanitizer FLAGS, then runs their tests.
# Usage: sanitized BUILD LABEL FLAGS
sanitized() {
  local build=$1 label=$2 flags="$3 -fno-sanitize-recover=all -fno-omit-frame-pointer"
  local start=$SECONDS
  cmake -S . -B "$build" -G Ninja -DZUMI_WERROR=ON -DZUMI_TESTS=ON -DZUMI_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_UNITY_BUILD=ON \
    "${launcher[@]}" >/dev/null
  cmake --build "$build" --target "tests_$label"
  local built=$SECONDS
  ctest --test-dir "$build" -L "^$label\$" --no-tests=error --output-on-failure --timeout 300 \
    -j"$jobs"
  echo "$label under ${flags%% *}: build $((built - start)) s, run $((SECONDS - built)) s"
}

for kind in "${kinds[@]}"; do
  case $kind in
    asan)
      export ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1:suppressions=$PWD/scripts/asan.supp
      export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
      sanitized build-asan cpp "-fsanitize=address,undefined"
      ;;
    tsan)
      export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
      sanitized build-tsan child-processes "-fsanitize=thread"
      ;;
    *)
      echo "sanitize.sh: unknown kind $kind (asan, tsan)" >&2
      exit 2
      ;;
  esac
done
