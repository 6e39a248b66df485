#!/usr/bin/env bash
# The command line end to end, as a script or a desktop shortcut runs it: inside a network
# namespace of its own with a veth pair and a prepared settings file, without a display. --list
# marks the profile in force and the mark moves with --switch; a profile with two DNS servers
# puts both in force; unknown profiles, shared names and bad options exit with 2; export,
# delete, import gives a profile back as it was; a damaged import file changes nothing; a switch
# that another program undoes at once is reported as not taken; a name with quotes, backslashes
# and a leading dash is switched by that name; with the window running, the commands go through
# it. Needs root (the namespace); reports SKIPPED (77) otherwise.
#
# e2e_command_line.sh <Zentrio program> <adapter lister>
set -u
program=$1 adapters=$2
name=cli shots=/tmp
source "$(dirname "$0")/../support/e2e_session.sh"
require_root_and_tools ip
fail() {
  echo "FAIL: $*"
  echo "--- last output"; cat "$work/out" "$work/err" 2>/dev/null
  echo "--- the window's output"; cat "$work/window.log" 2>/dev/null
  exit 1
}

make_veth_namespace "$ns" "nameserver 203.0.113.53"
resolv=/etc/netns/$ns/resolv.conf
make_user_folders
guid=$(in_ns "$adapters" | awk -F'\t' '$2 == "ze0" {print $1}')
[ -n "$guid" ] || fail "the program does not see ze0"
lab={1AB00000-0000-4000-8000-000000000001}
spare={5BA5E000-0000-4000-8000-000000000002}
twin1={7E1A0000-0000-4000-8000-000000000003}
twin2={7E1A0000-0000-4000-8000-000000000004}
odd={0DD00000-0000-4000-8000-000000000005}
odd_name='-Lab "2" \\srv\ Büro'

# A profile item: NAME GUID ADDRESS DNS ALTERNATE (DNS "": by DHCP).
item() {
  local auto=False
  [ -z "$4" ] && auto=True
  printf '<Item><Name>%s</Name><Guid>%s</Guid><AdapterGUID>%s</AdapterGUID>' "$1" "$2" "$guid"
  printf '<IpAddress>%s</IpAddress><Mask>255.255.255.0</Mask><Gateway>0.0.0.0</Gateway>' "$3"
  printf '<Dns>%s</Dns><AutoDns>%s</AutoDns><AutoIp>False</AutoIp>' "${4:-0.0.0.0}" "$auto"
  printf '<AlternateDns>%s</AlternateDns></Item>\n' "${5:-0.0.0.0}"
}
# The settings file with the profiles named (all four by default).
write_settings() {
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo "<Root><Brenvo><Adapters><Item><Name>ze0</Name><GUID>$guid</GUID></Item></Adapters>"
    echo '<Profiles>'
    for name in "${@:-Lab Spare Twin1 Twin2}"; do
      case $name in
        Lab) item Lab "$lab" 192.0.2.10 198.51.100.53 198.51.100.54 ;;
        Spare) item Spare "$spare" 203.0.113.5 "" ;;
        Twin1) item Twin "$twin1" 198.51.100.20 "" ;;
        Twin2) item Twin "$twin2" 198.51.100.21 "" ;;
        Odd) item "$odd_name" "$odd" 198.51.100.77 "" ;;
      esac
    done
    echo '</Profiles></Brenvo><AutoUpdate>False</AutoUpdate></Root>'
  } >"$settings"
}
write_settings Lab Spare Twin1 Twin2

# The program as a user's script runs it; no update check could leave the namespace, and the
# tool's state stays in the test's folder.
z() {
  in_ns env ZENTRIO_VENDOR_SITE=https://127.0.0.1:9 ZENTRIO_NETSH_STATE_DIR="$work/netsh" \
    ZENTRIO_RESOLV_CONF="$resolv" "$program" "$@" >"$work/out" 2>"$work/err"
}
# Runs z with the arguments after the expected exit code.
expect_exit() {
  local want=$1
  shift
  z "$@"
  local got=$?
  [ "$got" = "$want" ] || fail "zentrio $* exited with $got, not $want"
}
# The profile marked in force by --list (its name), one at most.
in_force() {
  expect_exit 0 --list
  awk -F'\t' '$4 == "*" {print $1}' "$work/out"
}

expect_exit 0 --list
[ "$(wc -l <"$work/out")" = 4 ] || fail "--list did not give four lines"
awk -F'\t' 'NF != 4 {exit 1}' "$work/out" || fail "a --list line has other than four fields"
grep -qP "^Lab\t\Q$lab\E\tze0\t$" "$work/out" || fail "--list does not show Lab with its GUID and ze0"
[ -z "$(in_force)" ] || fail "a profile is in force before any switch"
echo "ok: --list shows every profile, none in force"

expect_exit 0 --switch Lab
[ -s "$work/out" ] || [ -s "$work/err" ] && fail "a switch that succeeded printed something"
in_ns ip -4 addr show dev ze0 | grep -q 'inet 192.0.2.10/24' || fail "Lab's address is not on ze0"
grep -A1 '^nameserver 198.51.100.53\b' "$resolv" | grep -q '^nameserver 198.51.100.54\b' ||
  fail "both DNS servers of Lab are not in force, in order: $(cat "$resolv")"
[ "$(in_force)" = Lab ] || fail "Lab is not marked in force after the switch"
echo "ok: --switch Lab applied the address and both DNS servers, and --list marks it"

expect_exit 0 --switch "$(echo "${spare:1:36}" | tr A-Z a-z)"
[ "$(in_force)" = Spare ] || fail "the mark did not move to Spare"
grep -q '198.51.100.5[34]' "$resolv" && fail "Lab's DNS servers stayed"
echo "ok: --switch by GUID moved the mark to Spare"

expect_exit 2 --switch Nowhere
expect_exit 2 --switch Twin
grep -qF "$twin1" "$work/err" && grep -qF "$twin2" "$work/err" ||
  fail "a shared name was refused without naming the GUIDs"
expect_exit 0 --switch "$twin2"
[ "$(in_force)" = Twin ] || fail "a twin chosen by its GUID was not switched to"
expect_exit 2 --bogus
[ "$(wc -l <"$work/err")" = 1 ] || fail "a bad option got more than one line"
expect_exit 2 --switch
echo "ok: unknown profiles, shared names and bad options exit with 2"

# A name with a leading dash, quotes, backslashes, blanks and UTF-8 is switched by that name.
write_settings Lab Spare Twin1 Twin2 Odd
expect_exit 0 --switch "$odd_name"
in_ns ip -4 addr show dev ze0 | grep -q 'inet 198.51.100.77/24' || fail "$odd_name was not applied"
[ "$(in_force)" = "$odd_name" ] || fail "$odd_name is not marked in force after the switch"
write_settings Lab Spare Twin1 Twin2
echo "ok: --switch $odd_name applied its address"

# Export, delete (the file without Spare), import: Spare back as it was.
expect_exit 0 --export "$work/all.xml"
expect_exit 0 --export "$work/spare-before.xml" Spare
write_settings Lab Twin1 Twin2
expect_exit 0 --list
grep -q '^Spare' "$work/out" && fail "Spare was not deleted"
expect_exit 0 --import "$work/all.xml"
grep -q 'here already and was kept' "$work/err" || fail "the kept profiles were not named"
expect_exit 0 --export "$work/spare-after.xml" Spare
cmp -s "$work/spare-before.xml" "$work/spare-after.xml" || fail "Spare did not come back as it was"
expect_exit 0 --import "$work/all.xml" --replace
[ -s "$work/err" ] && fail "--replace still kept profiles"
echo "ok: export, delete and import gave Spare back as it was"

# A damaged file is refused and nothing changes.
before=$(md5sum <"$settings")
head -c 200 "$work/all.xml" >"$work/damaged.xml"
expect_exit 1 --import "$work/damaged.xml"
grep -q 'could not be imported' "$work/err" || fail "the damaged file was not refused clearly"
[ "$(md5sum <"$settings")" = "$before" ] || fail "a refused import changed the settings file"
echo "ok: a damaged import file is refused and changes nothing"

# Another program puts Spare's address back as soon as Lab's shows (started without the
# function, so that its process id is the loop's own).
expect_exit 0 --switch Spare
ip netns exec "$ns" bash -c 'while :; do
  if ip -4 -o addr show dev ze0 | grep -q "inet 192.0.2.10/"; then
    ip addr flush dev ze0; ip addr add 203.0.113.5/24 dev ze0
  fi; sleep 0.01; done' &
background+=($!)
expect_exit 1 --switch Lab
grep -q 'instead of 192.0.2.10' "$work/err" || fail "the undone switch was not reported as not taken"
kill "${background[-1]}" && wait "${background[-1]}" 2>/dev/null
echo "ok: a switch another program undoes is reported as not taken: $(tail -1 "$work/err")"

# The window runs: the commands go through it, and its exit keeps what they did.
ip netns exec "$ns" env QT_QPA_PLATFORM=offscreen ZENTRIO_VENDOR_SITE=https://127.0.0.1:9 \
  ZENTRIO_NETSH_STATE_DIR="$work/netsh" ZENTRIO_RESOLV_CONF="$resolv" \
  "$program" -minimized >"$work/window.log" 2>&1 &
window=$!
background+=($window)
wait_for 20 test -S "$XDG_RUNTIME_DIR/zentrio-instance" || fail "the window did not start"
expect_exit 0 --switch Lab
in_ns ip -4 addr show dev ze0 | grep -q 'inet 192.0.2.10/24' || fail "the window did not switch"
write_settings Lab Spare Twin1 Twin2 # under the window: never read, overwritten at its exit
sed -e "s/$spare/{5BA5E000-0000-4000-8000-0000000000FF}/" -e 's/>Spare</>Imported</' \
  "$work/spare-before.xml" >"$work/new.xml"
expect_exit 0 --import "$work/new.xml"
[ "$(in_force)" = Lab ] || fail "the window's --list does not mark Lab"
grep -q '^Imported' "$work/out" || fail "the window's --list does not show the import"
kill -TERM "$window"
for ((i = 0; i < 100; i++)); do kill -0 "$window" 2>/dev/null || break; sleep 0.1; done
kill -0 "$window" 2>/dev/null && fail "the window did not end"
grep -q '<Name>Imported</Name>' "$settings" || fail "the window's exit lost the import"
echo "ok: with the window running, --switch and --import went through it and were kept"
