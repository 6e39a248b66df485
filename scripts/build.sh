#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder given as $BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
# Arguments before "--target" go to the configure step, the rest to the build step.
configure=() targets=()
while (($#)); do
  if [ "$1" = --target ]; then targets+=("$1" "$2"); shift 2; else configure+=("$1"); shift; fi
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
