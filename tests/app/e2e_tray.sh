#!/usr/bin/env bash
# Zentrio end to end, driven with real input as a user would: under a virtual display with a
# window manager and a tray host, inside a network namespace of its own with a veth pair and a
# prepared settings file. The tray icon shows and hides the window, the tray's "Switch" applies
# a profile to the interface, a failing switch shows the warning, and Exit ends the program
# with every profile saved. Needs root (the namespace); reports SKIPPED (77) otherwise.
#
# e2e_tray.sh <Zentrio program> <adapter lister> <folder for a screenshot on failure>
set -u
program=$1 adapters=$2 shots=${3:-/tmp}
skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "a network namespace needs root"
for tool in ip Xvfb openbox trayer xdotool import; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

ns=zentrio-e2e-$$
work=$(mktemp -d /tmp/zentrio-e2e.XXXXXX)
display=
background=()
cleanup() {
  for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; done
  local inside
  inside=$(ip netns pids "$ns" 2>/dev/null)
  [ -n "$inside" ] && kill $inside 2>/dev/null && sleep 0.5
  inside=$(ip netns pids "$ns" 2>/dev/null)
  [ -n "$inside" ] && kill -9 $inside 2>/dev/null
  ip netns del "$ns" 2>/dev/null
  rm -rf "/etc/netns/$ns" "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -n "$display" ] && import -display ":$display" -window root "$shots/zentrio-e2e-failure.png" &&
    echo "screenshot: $shots/zentrio-e2e-failure.png"
  echo "--- program output"; cat "$work/zentrio.log" 2>/dev/null
  exit 1
}
in_ns() { ip netns exec "$ns" "$@"; }
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$(($1 * 10)); shift
  for ((i = 0; i < limit; i++)); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# The namespace: its own resolv.conf before the first "ip netns exec", a veth pair, no route out.
ip netns add "$ns" || fail "cannot create the namespace"
mkdir -p "/etc/netns/$ns"
echo "nameserver 192.0.2.53" >"/etc/netns/$ns/resolv.conf"
in_ns ip link set lo up
in_ns ip link add ze0 type veth peer name ze1 || fail "cannot create the veth pair"
in_ns ip link set ze0 up && in_ns ip link set ze1 up

# The display, the window manager and the tray host.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
background+=($!)
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
display=$(cat "$work/display")
export DISPLAY=":$display"
openbox >/dev/null 2>&1 &
background+=($!)
trayer --edge top --align right --widthtype pixel --width 64 --heighttype pixel --height 32 \
  --transparent false >/dev/null 2>&1 &
background+=($!)
wait_for 10 xdotool search --class trayer || fail "trayer did not start"

# The user's folders and the settings file, with the adapters as the program sees them.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/Ovalith Brenvo" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
guid=$(in_ns "$adapters" | awk -F'\t' '$2 == "ze0" {print $1}')
[ -n "$guid" ] || fail "the program does not see ze0"
gone="{0BADC0DE-0000-4000-8000-000000000000}"
profile() { # name adapter address mask
  printf '      <Item><Name>%s</Name><Guid>{%s}</Guid><AdapterGUID>%s</AdapterGUID>' \
    "$1" "$(cat /proc/sys/kernel/random/uuid | tr a-z A-Z)" "$2"
  printf '<IpAddress>%s</IpAddress><Mask>%s</Mask><Gateway>0.0.0.0</Gateway><Dns>0.0.0.0</Dns>' \
    "$3" "$4"
  printf '<AutoDns>True</AutoDns><AutoIp>False</AutoIp></Item>\n'
}
settings="$XDG_DATA_HOME/Ovalith Brenvo/Preferences.xml"
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<Root><Brenvo><Adapters>'
  echo "  <Item><Name>ze0</Name><GUID>$guid</GUID></Item>"
  echo "  <Item><Name>gone0</Name><GUID>$gone</GUID></Item>"
  echo '</Adapters><Profiles>'
  profile "Lab static" "$guid" 192.0.2.10 255.255.255.0
  profile "Vanished adapter" "$gone" 198.51.100.7 255.255.255.0
  profile "Spare" "$guid" 203.0.113.5 255.255.255.0
  echo '</Profiles></Brenvo><AutoUpdate>False</AutoUpdate><StayRunning>True</StayRunning>'
  echo '<Lang></Lang></Root>'
} >"$settings"

# No update check, and none could leave the namespace or this machine.
in_ns env QT_QPA_PLATFORM=xcb ZENTRIO_VENDOR_SITE=https://127.0.0.1:9 "$program" >"$work/zentrio.log" 2>&1 &
zentrio=$!
window_shown() { xdotool search --onlyvisible --name '^Ovalith Zentrio$'; }
wait_for 20 window_shown || fail "the main window did not appear"

# The tray icon: the program's window that trayer has embedded, the one of its windows lying
# inside trayer's panel.
tray_icon() {
  local window panel px py pw ph
  panel=$(xdotool search --class trayer | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  px=$X py=$Y pw=$WIDTH ph=$HEIGHT
  for window in $(xdotool search --class '^Zentrio$'); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ "$X" -ge "$px" ] && [ "$X" -lt $((px + pw)) ] && [ "$Y" -lt $((py + ph)) ] &&
      [ "$WIDTH" -gt 4 ]; then
      echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
      return 0
    fi
  done
  return 1
}
wait_for 15 tray_icon || fail "the tray icon did not appear"
read -r tx ty < <(tray_icon)
# Clicks apart, so that two of them never make a double click.
click_tray() {
  sleep 0.8
  xdotool mousemove "$tx" "$ty" click "$1"
}
# Opens the tray menu and presses the keys given (item by item, then Return).
tray_menu() {
  click_tray 3
  sleep 0.7
  xdotool key --delay 150 "$@" Return
}

click_tray 1
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Ovalith Zentrio\$'" ||
  fail "a tray click did not hide the window"
click_tray 1
wait_for 5 window_shown || fail "a tray click did not show the window again"

# Switch: Show/Hide, Switch, then the first profile of the submenu.
tray_menu Down Down Right
wait_for 15 bash -c "ip netns exec $ns ip -4 addr show dev ze0 | grep -q 'inet 192.0.2.10/24'" ||
  fail "the tray's Switch did not apply 192.0.2.10/24 to ze0"
echo "ok: tray Switch applied $(in_ns ip -4 -o addr show dev ze0 | awk '{print $4}')"

# A profile whose adapter is gone: the warning with the tool's message.
tray_menu Down Down Right Down
wait_for 15 xdotool search --onlyvisible --name '^Warning$' || fail "no warning for a failed switch"
sleep 0.5
import -window root "$shots/zentrio-e2e-warning.png"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Warning$' | head -1)" key Return
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Warning\$'" || fail "the warning stayed"
echo "ok: a failing switch showed the warning"

# Exit: Show/Hide, Switch, Exit.
tray_menu Down Down Down
for ((i = 0; i < 150; i++)); do kill -0 "$zentrio" 2>/dev/null || break; sleep 0.1; done
kill -0 "$zentrio" 2>/dev/null && fail "Exit did not end the program"
for name in "Lab static" "Vanished adapter" "Spare"; do
  grep -q "<Name>$name</Name>" "$settings" || fail "Preferences.xml lost \"$name\""
done
echo "ok: Exit ended the program and Preferences.xml holds every profile"
