# A desktop for end-to-end runs of the program, sourced by the test scripts: a virtual display
# with a window manager and a tray host (openbox, trayer), and the tray icon driven with real
# input (xdotool), and the making and clean-up of a network namespace. The caller defines fail() and the
# array background, and kills what is in it.

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$(($1 * 10)); shift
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
# the display number file.
start_desktop() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" 2>/dev/null &
  background+=($!)
  wait_for 10 test -s "$1/display" || fail "Xvfb did not start"
  display=$(cat "$1/display")
  export DISPLAY=":$display"
  openbox >/dev/null 2>&1 &
  background+=($!)
  trayer --edge top --align right --widthtype pixel --width 64 --heighttype pixel --height 32 \
    --transparent false >/dev/null 2>&1 &
  background+=($!)
  wait_for 10 xdotool search --class trayer || fail "trayer did not start"
}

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

# Opens the tray menu and presses the keys given (item by item, then Return).
tray_menu() {
  click_tray 3
  sleep 0.7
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
