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

# No display: a virtual one with a window manager and a tray host, so the window and the tray
# icon work as on a desktop; a screenshot once the window is up, then an ordered exit (SIGTERM
# saves the settings like Exit).
shot=$root/build/screenshot.png
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  program=$1 shot=$2; shift 2
  openbox >/dev/null 2>&1 &
  trayer --edge top --align right --widthtype pixel --width 64 --heighttype pixel --height 32 \
    --transparent false >/dev/null 2>&1 &
  sleep 1
  # A demonstration run: its update check stays on this machine unless a site is given.
  ZENTRIO_VENDOR_SITE=${ZENTRIO_VENDOR_SITE:-https://127.0.0.1:9} "$program" "$@" &
  pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "^Ovalith Zentrio$" >/dev/null || true
  sleep 1
  import -window root "$shot"
  kill -TERM $pid
  wait $pid
  kill %1 %2 2>/dev/null
  true' bash "$program" "$shot" "$@"
echo "No display: ran Zentrio in a virtual one (openbox, trayer); screenshot saved to $shot"
