#!/usr/bin/env bash
# Installs what is missing, builds everything and starts Zentrio. Without a display it starts
# the program in a virtual one and saves a screenshot to build/screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
BUILD_DIR=$root/build "$root/scripts/build.sh"

program=$root/build/bin/Zentrio
if [ ! -x "$program" ]; then
  echo "Built everything into build/bin; the Zentrio window is not part of the build yet."
  exit 0
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

shot=$root/build/screenshot.png
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$0" "${@:2}" &
  pid=$!
  sleep 4
  import -window root "$1"
  kill $pid' "$program" "$shot" "$@"
echo "No display: ran Zentrio in a virtual one; screenshot saved to $shot"
