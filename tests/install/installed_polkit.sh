#!/usr/bin/env bash
# The installed program, tested as installed and as an ordinary user would meet it: installs
# into a temporary prefix and checks the tree (everything under the prefix, the NetworkManager
# module beside the tool, a polkit action that names the installed tool and nothing else);
# then, in a network namespace and a mount namespace of the test's own, a real polkitd on a
# private system bus with the installed action and a rules file that allows "nobody" and
# refuses "daemon": the installed tool through pkexec switches an interface for the allowed user
# and changes nothing for the refused one, the program reports each user's rights, and the
# installed program's Switch, driven through its tray icon, applies a profile as "nobody" and
# changes nothing as "daemon".
# Needs root (namespaces, the install, other users); reports SKIPPED (77) otherwise.
#
# installed_polkit.sh <build folder> <rights probe> <adapter lister> <folder for screenshots>
set -u
build=$1 probe=$2 adapters=$3 shots=${4:-/tmp}
skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "namespaces and other users need root"
for tool in cmake ip unshare nsenter setpriv dbus-daemon pkexec /usr/lib/polkit-1/polkitd \
  Xvfb openbox trayer xdotool xprop import; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

ns=zentrio-pk-$$
work=$(mktemp -d /tmp/zentrio-install.XXXXXX)
# Other users read the installed tree and the rules; the folder is root's alone to change.
chmod 755 "$work"
prefix=$work/prefix tool=$work/prefix/lib/zentrio/netsh
display= holder=
background=()
cleanup() {
  for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  remove_namespace "$ns"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -n "$display" ] && import -display ":$display" -window root "$shots/zentrio-installed-failure.png" &&
    echo "screenshot: $shots/zentrio-installed-failure.png"
  for log in "$work"/*.log; do [ -f "$log" ] && { echo "--- $log"; cat "$log"; }; done
  exit 1
}
# wait_for, make_veth_namespace, start_desktop, window_shown, find_tray_icon, click_tray, tray_menu,
# write_settings
source "$(dirname "$0")/../support/e2e_desktop.sh"

# --- The installed tree.
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed"
while read -r file; do
  case $file in "$prefix"/*) ;; *) fail "installed outside the prefix: $file" ;; esac
done <"$build/install_manifest.txt"
for file in lib/zentrio/Zentrio lib/zentrio/libParvela.so lib/zentrio/netsh \
  lib/zentrio/netsh-dhcp-script lib/zentrio/netsh-nm.so lib/zentrio/Lang/de.lng \
  lib/zentrio/license.rtf share/applications/com.ovalith.Zentrio.desktop \
  share/icons/hicolor/48x48/apps/zentrio.png share/doc/zentrio/copyright; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ "$(readlink -f "$prefix/bin/zentrio")" = "$prefix/lib/zentrio/Zentrio" ] ||
  fail "bin/zentrio does not lead to the program"
# Profiles change: the desktop entry offers no switch actions (a shortcut runs zentrio --switch).
grep -q '^Actions=' "$prefix/share/applications/com.ovalith.Zentrio.desktop" &&
  fail "the desktop entry offers actions"
policy=$prefix/share/polkit-1/actions/com.ovalith.zentrio.policy
programs=$(grep -o 'policykit.exec.path">[^<]*' "$policy" | cut -d'>' -f2)
[ "$programs" = "$tool" ] || fail "the polkit action names \"$programs\", not the installed tool"
echo "ok: installed under $prefix; the polkit action names $tool only"

# --- The namespaces: an interface pair, and a mount namespace whose /run, polkit actions and
# rules are the test's, held open by a process that the commands below join.
make_veth_namespace "$ns" "nameserver 192.0.2.53"
mkdir -p "$work/actions" "$work/rules" "$work/no-rules"
cp "$policy" "$work/actions/"
cat >"$work/rules/50-zentrio-test.rules" <<'RULES'
polkit.addRule(function(action, subject) {
  if (action.id == "com.ovalith.zentrio.netsh")
    return subject.user == "nobody" ? polkit.Result.YES : polkit.Result.NO;
});
RULES
cat >"$work/dbus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=/run/dbus/system_bus_socket</listen>
<auth>EXTERNAL</auth><policy context="default"><allow user="*"/><allow own="*"/>
<allow send_destination="*"/><allow send_type="method_call"/><allow send_type="signal"/>
<allow send_type="method_return"/><allow send_type="error"/><allow receive_type="method_call"/>
<allow receive_type="signal"/><allow receive_type="method_return"/><allow receive_type="error"/>
</policy></busconfig>
CONF
chmod -R a+rX "$work/actions" "$work/rules" "$work/no-rules" "$work/dbus.conf"
ip netns exec "$ns" unshare -m --propagation private sh -c "
  mount -n -t tmpfs -o mode=755 tmpfs /run && mkdir /run/dbus &&
  mount -n --bind '$work/actions' /usr/share/polkit-1/actions &&
  mount -n --bind '$work/rules' /etc/polkit-1/rules.d &&
  mount -n --bind '$work/no-rules' /usr/share/polkit-1/rules.d && touch /run/zentrio-test-mounts &&
  exec sleep 3600" &
holder=$!
inside() { nsenter -t "$holder" -m -n "$@"; }
as_user() { # user command...: in the namespaces, as that user, with nothing of root's groups
  local user=$1
  shift
  inside setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups "$@"
}
# Only once the mounts are made: until then the process is in a namespace whose /run is this
# machine's.
wait_for 10 inside test -e /run/zentrio-test-mounts || fail "the mount namespace was not made"
inside dbus-daemon --config-file="$work/dbus.conf" --nofork --nopidfile >"$work/dbus.log" 2>&1 &
background+=($!)
wait_for 10 inside test -S /run/dbus/system_bus_socket || fail "the private system bus did not start"

# Without polkit on the bus, nobody has a way to switch, and the program says why.
rights() { as_user "$1" env ZENTRIO_SYSTEM_DIR="$2" "$probe" --why; }
[ "$(rights nobody "$prefix/lib/zentrio")" = "denied no-polkit" ] ||
  fail "rights without polkit: $(rights nobody "$prefix/lib/zentrio")"
inside /usr/lib/polkit-1/polkitd --no-debug >"$work/polkitd.log" 2>&1 &
background+=($!)
for ((i = 0; i < 150; i++)); do
  [ "$(rights nobody "$prefix/lib/zentrio")" != "denied no-polkit" ] && break
  sleep 0.1
done
[ "$i" -lt 150 ] || fail "polkitd did not start"

# --- The rights each user has, as the program sees them.
for expected in "nobody $prefix/lib/zentrio allowed authentication" \
  "daemon $prefix/lib/zentrio denied refused" \
  "nobody $(dirname "$probe") denied not-installed"; do
  read -r user folder answer <<<"$expected"
  seen=$(rights "$user" "$folder")
  [ "$seen" = "$answer" ] || fail "$user with the tool in $folder: \"$seen\", expected \"$answer\""
done
echo "ok: polkit allows nobody, refuses daemon, and knows no action for a tool not installed"

# --- The installed tool through pkexec. pkexec gives it a clean environment: the state folder
# and resolver file are the defaults, inside the test's mount namespace.
addresses() { ip netns exec "$ns" ip -4 -o addr show dev ze0 | awk '{print $4}' | xargs; }
resolver=$(sha256sum /etc/resolv.conf)
pk() { as_user "$1" env -i PATH=/usr/bin:/bin pkexec --disable-internal-agent "$tool" interface ip set "${@:2}"; }
out=$(pk nobody address ze0 static 198.51.100.10 255.255.255.0 none 2>&1) ||
  fail "pkexec as nobody: $out"
[ "$(addresses)" = "198.51.100.10/24" ] || fail "pkexec as nobody left ze0 with \"$(addresses)\""
out=$(pk nobody dns ze0 static 203.0.113.53 2>&1) || fail "pkexec dns as nobody: $out"
grep -q '^nameserver 203.0.113.53' "/etc/netns/$ns/resolv.conf" ||
  fail "the namespace's resolver file lacks the server: $(cat "/etc/netns/$ns/resolv.conf")"
out=$(pk daemon address ze0 static 192.0.2.99 255.255.255.0 none 2>&1)
code=$?
[ "$code" = 127 ] || fail "pkexec as daemon ended with $code: $out"
[[ $out == *"Not authorized"* ]] || fail "pkexec as daemon said: $out"
[ "$(addresses)" = "198.51.100.10/24" ] || fail "a refused switch changed ze0 to \"$(addresses)\""
[ "$(sha256sum /etc/resolv.conf)" = "$resolver" ] || fail "this machine's resolver file changed"
echo "ok: pkexec runs the installed tool for nobody (ze0 $(addresses)), refuses daemon (127)"

# --- The installed program as an ordinary user: its Switch goes through pkexec, and nothing
# else runs as root.
# A home of the user's own whose settings hold one profile: $1 the home, $2 the user, $3 the
# profile's name, $4 its address.
make_home() {
  mkdir -p "$1/.config" "$1/.local/share/Ovalith Brenvo" "$1/.cache" "$1/run"
  write_settings "$1/.local/share/Ovalith Brenvo/Preferences.xml" "ze0 $guid" -- \
    "$3|$guid|$4|255.255.255.0"
  chown -R "$(id -u "$2"):$(id -g "$2")" "$1"
  chmod 700 "$1/run"
}
# The installed program as the user, with that home and the arguments after it. No update check,
# and none could leave the namespace or this machine.
run_as() {
  local user=$1 home=$2
  shift 2
  as_user "$user" env -i PATH=/usr/bin:/bin ${DISPLAY:+DISPLAY="$DISPLAY"} HOME="$home" \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb \
    ZENTRIO_VENDOR_SITE=https://127.0.0.1:9 "$prefix/bin/zentrio" "$@"
}
# $1 the user, $2 the profile's address.
start_program() {
  local user=$1 home=$work/home-$1
  make_home "$home" "$user" "Installed switch" "$2"
  run_as "$user" "$home" >"$work/zentrio-$user.log" 2>&1 &
  background+=($!)
  wait_for 20 window_shown || fail "the installed program's window did not appear for $user"
  # The program's process: the installed one with this home.
  zentrio=
  for pid in $(pgrep -f "^$prefix/bin/zentrio"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "HOME=$home" && zentrio=$pid
  done
  [ -n "$zentrio" ] || fail "the program's process was not found"
  [ "$(ps -o user= -p "$zentrio")" = "$user" ] || fail "the program does not run as $user"
  find_tray_icon
}
# Until the process has ended: its window hides before it does, and a tray icon it still has
# would be found in place of the next program's.
stop_program() {
  kill "$zentrio"
  wait_for 10 process_ended "$zentrio" || fail "the program did not end"
}
process_ended() { [[ "$(ps -o stat= -p "$1" | tr -d " ")" =~ ^(Z|$) ]]; }
start_desktop "$work"
guid=$(inside "$adapters" | awk -F'\t' '$2 == "ze0" {print $1}')
[ -n "$guid" ] || fail "the program does not see ze0"

start_program nobody 192.0.2.20
# Show/Hide, Switch, then the first profile of the submenu.
tray_menu Down Down Right
wait_for 20 bash -c "[ \"\$(ip netns exec $ns ip -4 -o addr show dev ze0 | awk '{print \$4}')\" = 192.0.2.20/24 ]" ||
  fail "the installed program's Switch left ze0 with \"$(addresses)\""
xdotool search --onlyvisible --name '^Warning$' >/dev/null && fail "the switch showed a warning"
import -window root "$shots/zentrio-installed-switch.png"
echo "ok: the installed program switched ze0 to $(addresses) as nobody through pkexec"
stop_program

# Refused: the page shows what is missing, and the tray's Switch does nothing.
start_program daemon 203.0.113.20
import -window root "$shots/zentrio-installed-refused.png"
tray_menu Down Down Right
# Its items are disabled, so Return leaves the menus open; once Escape has closed them, the
# program has handled every key before it.
wait_for 10 menus_open 2 || fail "the Switch submenu did not open"
xdotool key --delay 150 Escape Escape
wait_for 10 no_menu_open || fail "Escape did not close the tray menu"
[ "$(addresses)" = "192.0.2.20/24" ] || fail "a refused user's Switch changed ze0 to \"$(addresses)\""
xdotool search --onlyvisible --name '^Warning$' >/dev/null && fail "a refused user's Switch ran"
echo "ok: for daemon, whom polkit refuses, the program changed nothing"

# --- The installed command line as an ordinary user, with no display: --switch goes through
# pkexec as the window's Switch does, --list marks the profile in force, and a refused user gets
# the message and exit status 1 with nothing changed.
cli() { # user arguments...: the installed command, as that user, with a home of its own
  local user=$1 home=$work/cli-$1
  shift
  [ -d "$home" ] || make_home "$home" "$user" "Command line" 198.51.100.30
  DISPLAY= run_as "$user" "$home" "$@" >"$work/cli-out.log" 2>"$work/cli-err.log"
}
cli nobody --switch "Command line" || fail "zentrio --switch as nobody ended with $?"
[ "$(addresses)" = "198.51.100.30/24" ] || fail "zentrio --switch as nobody left ze0 with \"$(addresses)\""
cli nobody --list || fail "zentrio --list as nobody ended with $?"
grep -qP '^Command line\t\{[0-9A-F-]+\}\tze0\t\*$' "$work/cli-out.log" ||
  fail "zentrio --list does not mark the profile in force: $(cat "$work/cli-out.log")"
echo "ok: zentrio --switch as nobody switched ze0 to $(addresses) through pkexec; --list marks it"
cli daemon --switch "Command line"
code=$?
[ "$code" = 1 ] || fail "zentrio --switch as daemon ended with $code"
grep -q 'may not change the network settings' "$work/cli-err.log" ||
  fail "zentrio --switch as daemon said: $(cat "$work/cli-err.log")"
[ "$(addresses)" = "198.51.100.30/24" ] || fail "a refused command changed ze0 to \"$(addresses)\""
echo "ok: for daemon, zentrio --switch exits with 1, says why and changes nothing"
