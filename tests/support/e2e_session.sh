# The setting of the program's end-to-end runs, sourced by them after they set $name (a word
# for their files) and $shots (a folder for a screenshot on failure): root and the tools or
# SKIPPED (77), a network namespace and a work folder cleaned up at exit, fail(), and
# start_session, which makes the namespace with a veth pair ze0/ze1, the desktop and the user's
# folders (make_user_folders), names the settings file, and keeps the netsh tool's state folder
# and resolver file (the program runs it as root) in the work folder and the namespace.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_desktop.sh"

skip() { echo "SKIPPED: $*"; exit 77; }
# Skips unless running as root with the tools named.
require_root_and_tools() {
  [ "$(id -u)" = 0 ] || skip "a network namespace needs root"
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}
# Skips unless running as root with the desktop's tools and the ones named.
require_session_tools() {
  require_root_and_tools ip Xvfb openbox trayer xdotool xprop import "$@"
}

ns=zentrio-$name-$$
work=$(mktemp -d "/tmp/zentrio-$name.XXXXXX")
display=
background=()
cleanup() {
  for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; done
  remove_namespace "$ns"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -n "$display" ] && import -display ":$display" -window root "$shots/zentrio-$name-failure.png" &&
    echo "screenshot: $shots/zentrio-$name-failure.png"
  echo "--- program output"; cat "$work/zentrio.log" 2>/dev/null
  exit 1
}
in_ns() { ip netns exec "$ns" "$@"; }

# The user's folders in the work folder (the runtime folder the user's alone), and the name of
# the settings file.
make_user_folders() {
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
  export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/Ovalith Brenvo" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  settings="$XDG_DATA_HOME/Ovalith Brenvo/Preferences.xml"

  # The tool's state and resolver file: never this machine's /run/zentrio or /etc/resolv.conf,
  # nor another run's.
  export ZENTRIO_NETSH_STATE_DIR=$work/netsh-state ZENTRIO_RESOLV_CONF=/etc/netns/$ns/resolv.conf
}

start_session() {
  make_veth_namespace "$ns" "nameserver 192.0.2.53"
  # The display, the window manager and the tray host.
  start_desktop "$work"
  make_user_folders
}

# The tool recorded its switch of ze0 in the test's state folder.
switch_recorded() { [ -s "$ZENTRIO_NETSH_STATE_DIR/ze0" ]; }
