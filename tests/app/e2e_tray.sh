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
name=e2e
source "$(dirname "$0")/../support/e2e_session.sh"
require_session_tools
start_session

# The settings file, with the adapters as the program sees them.
guid=$(in_ns "$adapters" | awk -F'\t' '$2 == "ze0" {print $1}')
[ -n "$guid" ] || fail "the program does not see ze0"
gone="{0BADC0DE-0000-4000-8000-000000000000}"
write_settings "$settings" "ze0 $guid" "gone0 $gone" -- \
  "Lab static|$guid|192.0.2.10|255.255.255.0" \
  "Vanished adapter|$gone|198.51.100.7|255.255.255.0" \
  "Spare|$guid|203.0.113.5|255.255.255.0"

# No update check, and none could leave the namespace or this machine.
in_ns env QT_QPA_PLATFORM=xcb ZENTRIO_VENDOR_SITE=https://127.0.0.1:9 "$program" >"$work/zentrio.log" 2>&1 &
zentrio=$!
wait_for 20 window_shown || fail "the main window did not appear"

find_tray_icon

click_tray 1
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Ovalith Zentrio\$'" ||
  fail "a tray click did not hide the window"
click_tray 1
wait_for 5 window_shown || fail "a tray click did not show the window again"

# Switch: Show/Hide, Switch, then the first profile of the submenu.
tray_menu Down Down Right
wait_for 15 bash -c "ip netns exec $ns ip -4 addr show dev ze0 | grep -q 'inet 192.0.2.10/24'" ||
  fail "the tray's Switch did not apply 192.0.2.10/24 to ze0"
switch_recorded || fail "the switch is not recorded in the test's state folder"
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
