#!/usr/bin/env bash
# Zentrio through the accessibility bus, as a screen reader user meets it: under a virtual
# display with a window manager and a tray host, inside a network namespace of its own with a
# veth pair, in a session bus of its own (dbus-run-session, which starts the accessibility bus),
# its tree read with pyatspi and a whole add-switch-edit-delete round driven by key presses
# (e2e_a11y.py). Needs root (the namespace); reports SKIPPED (77) otherwise.
#
# e2e_a11y.sh <Zentrio program> <adapter lister> <folder for a screenshot on failure>
set -u
program=$1 adapters=$2 shots=${3:-/tmp}
name=a11y
source "$(dirname "$0")/../support/e2e_session.sh"
require_session_tools dbus-run-session
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
start_session

# The settings file: ze0 as the program sees it, no profile yet.
guid=$(in_ns "$adapters" | awk -F'\t' '$2 == "ze0" {print $1}')
[ -n "$guid" ] || fail "the program does not see ze0"
write_settings "$settings" "ze0 $guid" --

# A session bus of the test's own inside the namespace: the program and the reader meet there.
in_ns env -u DBUS_SESSION_BUS_ADDRESS dbus-run-session -- \
  /usr/bin/python3 "$(dirname "$0")/e2e_a11y.py" "$program" "$settings" "$work/zentrio.log" \
  "$shots/zentrio-a11y-failure.png" ||
  { display= && fail "the accessibility round failed"; } # the round took its own screenshot
# The switch's state and DNS server went to the test's folder and namespace.
switch_recorded || fail "the switch is not recorded in the test's state folder"
grep -q '^nameserver 192.0.2.54' "$ZENTRIO_RESOLV_CONF" ||
  fail "the namespace's resolver file lacks the profile's server: $(cat "$ZENTRIO_RESOLV_CONF")"
