#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the regular build, a short
# fuzzing run of every file reader, then the thread tests again under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

# The sources keep the project's format (`cmake --build build --target format` applies it).
(cd "$root" && git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror)

BUILD_DIR=$root/build "$root/scripts/build.sh"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)

# Every reader of the program's files fuzzed briefly (libFuzzer with AddressSanitizer), so the
# next change to a reader is fuzzed too.
BUILD_DIR=$root/build-fuzz "$root/scripts/build.sh" -DCMAKE_CXX_COMPILER=clang++ -DZENTRIO_FUZZ=ON \
  --target all_fuzzers
"$root/fuzz/run.sh" "$root/build-fuzz" 15

# Built with Clang, so a second compiler sees the code without a build of its own (the
# compiler is given to CMake, which starts the folder afresh when it held another one).
CC=clang CXX=clang++ BUILD_DIR=$root/build-tsan "$root/scripts/build.sh" -DZENTRIO_SANITIZE_THREAD=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ --target all_tests
(cd "$root/build-tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --output-on-failure -j"$(nproc)" --timeout 600)
