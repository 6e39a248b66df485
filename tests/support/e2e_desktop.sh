# A desktop for end-to-end runs of the program, sourced by the test scripts: a virtual display
# with a window manager and a tray host (openbox, trayer), and the tray icon driven with real
# input (xdotool), and the making and clean-up of a network namespace. The caller defines fail() and the
# array background, and kills what is in it.

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$(($1 * 10)) i; shift
  for ((i = 0; i < limit; i++)); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# Ends every process left in the network namespace $1, then removes it and its /etc/netns entry.
remove_namespace() {
  local inside
  inside=$(ip netns pids "$1" 2>/dev/null)
  [ -n "$inside" ] && kill $inside 2>/dev/null && sleep 0.5
  inside=$(ip netns pids "$1" 2>/dev/null)
  [ -n "$inside" ] && kill -9 $inside 2>/dev/null
  ip netns del "$1" 2>/dev/null
  rm -rf "/etc/netns/$1"
}

# Makes the network namespace $1 with its own resolver file (holding the line $2) before the first
# "ip netns exec", loopback up, and a veth pair ze0, ze1 up inside it; no route out.
make_veth_namespace() {
  ip netns add "$1" || fail "cannot create the namespace"
  mkdir -p "/etc/netns/$1"
  echo "$2" >"/etc/netns/$1/resolv.conf"
  ip netns exec "$1" ip link set lo up
  ip netns exec "$1" ip link add ze0 type veth peer name ze1 || fail "cannot create the veth pair"
  ip netns exec "$1" ip link set ze0 up && ip netns exec "$1" ip link set ze1 up
}

# Xvfb, openbox and trayer; exports DISPLAY and sets display (its number). $1: a folder for
# the display number file. The server never resets: by default it does when its last client
# disconnects, and refuses a client that connects meanwhile, so a poll by xdotool ending just
# as trayer or openbox connect would leave the desktop without them.
start_desktop() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$1/display" 2>/dev/null &
  background+=($!)
  wait_for 10 test -s "$1/display" || fail "Xvfb did not start"
  display=$(cat "$1/display")
  export DISPLAY=":$display"
  # The window manager first: a window mapped before it runs is neither framed nor focused.
  openbox >/dev/null 2>&1 &
  background+=($!)
  wait_for 10 window_manager_runs || fail "openbox did not start"
  trayer --edge top --align right --widthtype pixel --width 64 --heighttype pixel --height 32 \
    --transparent false >/dev/null 2>&1 &
  background+=($!)
  wait_for 10 xdotool search --class trayer || fail "trayer did not start"
}

# A window manager has announced itself on the root window.
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

window_shown() { xdotool search --onlyvisible --name '^Ovalith Zentrio$'; }

# The tray icon: the program's window that trayer has embedded, the one of its windows lying
# inside trayer's panel. Prints its centre.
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

# Waits for the tray icon and keeps its centre in tx, ty.
find_tray_icon() {
  wait_for 15 tray_icon || fail "the tray icon did not appear"
  read -r tx ty < <(tray_icon)
}

# Clicks apart, so that two of them never make a double click.
click_tray() {
  sleep 0.8
  xdotool mousemove "$tx" "$ty" click "$1"
}

# The program's open menus, one window id a line: its visible windows that the window manager
# has not framed and that are no tooltip (popups are not managed; the main window and dialogs
# are, and the tray icon lies inside trayer's panel).
open_menus() {
  local window
  for window in $(xdotool search --maxdepth 1 --onlyvisible --class '^Zentrio$' 2>/dev/null); do
    xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP || echo "$window"
  done
}
menus_open() { [ "$(open_menus | wc -l)" -ge "$1" ]; }
no_menu_open() { [ -z "$(open_menus)" ]; }

# Opens the tray menu and, once it is open, presses the keys given (item by item, then
# Return); a key pressed before the menu is there would go to another window.
tray_menu() {
  wait_for 10 no_menu_open || fail "a menu of the program is still open"
  click_tray 3
  wait_for 10 menus_open 1 || fail "the tray menu did not open"
  xdotool key --delay 150 "$@" Return
}

# Writes a settings document: $1 the file, then the adapters ("NAME GUID"), "--", then the
# static profiles ("NAME|ADAPTER GUID|ADDRESS|MASK"), DNS by DHCP.
write_settings() {
  local file=$1 name guid address mask
  shift
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<Root><Brenvo><Adapters>'
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
      echo "  <Item><Name>${1%% *}</Name><GUID>${1#* }</GUID></Item>"
      shift
    done
    shift
    echo '</Adapters><Profiles>'
    for line in "$@"; do
      IFS='|' read -r name guid address mask <<<"$line"
      printf '  <Item><Name>%s</Name><Guid>{%s}</Guid><AdapterGUID>%s</AdapterGUID>' \
        "$name" "$(tr a-z A-Z </proc/sys/kernel/random/uuid)" "$guid"
      printf '<IpAddress>%s</IpAddress><Mask>%s</Mask><Gateway>0.0.0.0</Gateway>' "$address" "$mask"
      printf '<Dns>0.0.0.0</Dns><AutoDns>True</AutoDns><AutoIp>False</AutoIp></Item>\n'
    done
    echo '</Profiles></Brenvo><AutoUpdate>False</AutoUpdate><StayRunning>True</StayRunning>'
    echo '<Lang></Lang></Root>'
  } >"$file"
}
