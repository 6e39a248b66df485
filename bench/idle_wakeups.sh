#!/usr/bin/env bash
# How often the idle program wakes up: Zentrio under a virtual display with a window manager and
# a tray host, its window shown on the Profiles page with two profiles, left alone. After it
# settled, for a number of seconds: the voluntary context switches of all its threads (each is
# a wake-up after a wait), then, with strace, the waiting calls they return from. As root it
# runs in a network namespace of its own (only loopback and a veth pair, so that nothing else on
# the machine wakes it); otherwise in this one, which it only reads.
#
# idle_wakeups.sh <Zentrio program> [seconds, 10 by default]
set -u
program=$1 seconds=${2:-10}
source "$(dirname "$0")/../tests/support/e2e_desktop.sh"

work=$(mktemp -d /tmp/zentrio-idle.XXXXXX)
background=()
ns=
cleanup() {
  for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$ns" ] && remove_namespace "$ns"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb openbox trayer xdotool xprop; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

run=()
if [ "$(id -u)" = 0 ] && command -v ip >/dev/null; then
  ns=zentrio-idle-$$
  make_veth_namespace "$ns" "nameserver 192.0.2.53"
  run=(ip netns exec "$ns")
fi
start_desktop "$work"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
# The tool's state folder of its own, made (a missing one is awaited in the folder above, where
# this script writes): others' runs that write the machine's would wake it.
export ZENTRIO_NETSH_STATE_DIR=$work/netsh-state
mkdir -p "$ZENTRIO_NETSH_STATE_DIR"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/Ovalith Brenvo" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Two profiles on an adapter that does not exist here: rows to paint, no update check.
gone="{0BADC0DE-0000-4000-8000-000000000000}"
write_settings "$XDG_DATA_HOME/Ovalith Brenvo/Preferences.xml" "gone0 $gone" -- \
  "Office|$gone|192.0.2.10|255.255.255.0" "Home|$gone|198.51.100.7|255.255.255.0"

"${run[@]}" env QT_QPA_PLATFORM=xcb ZENTRIO_VENDOR_SITE=https://127.0.0.1:9 "$program" \
  >"$work/zentrio.log" 2>&1 &
zentrio=$!
background+=("$zentrio")
wait_for 20 window_shown || fail "the main window did not appear"
sleep 5 # start-up's own timers (the tray icon's retries) run out

switches() {
  local total=0 file count
  for file in /proc/"$zentrio"/task/*/status; do
    count=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$file" 2>/dev/null)
    total=$((total + ${count:-0}))
  done
  echo "$total"
}
threads=$(ls /proc/"$zentrio"/task | wc -l)
before=$(switches)
sleep "$seconds"
after=$(switches)
echo "threads: $threads"
echo "wake-ups (voluntary context switches of all threads) in ${seconds}s: $((after - before))"

if command -v strace >/dev/null; then
  timeout -s INT "$seconds" strace -f -c -p "$zentrio" -o "$work/strace" \
    -e trace=poll,ppoll,epoll_wait,epoll_pwait,select,pselect6,futex,nanosleep,clock_nanosleep \
    >/dev/null 2>&1
  echo "waiting calls in ${seconds}s (strace -f -c; attaching adds a few):"
  if grep -q total "$work/strace"; then cat "$work/strace"; else echo "none"; fi
fi
kill -0 "$zentrio" 2>/dev/null || fail "the program ended: $(cat "$work/zentrio.log")"
