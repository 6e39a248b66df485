#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the regular build,
# then the thread tests again under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

BUILD_DIR=$root/build "$root/scripts/build.sh"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)

BUILD_DIR=$root/build-tsan "$root/scripts/build.sh" -DZENTRIO_SANITIZE_THREAD=ON --target all_tests
(cd "$root/build-tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --output-on-failure -j"$(nproc)" --timeout 600)
