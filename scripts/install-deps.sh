#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6xml6 libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcap-dev ccache clang clang-format libclang-rt-14-dev
  libnl-3-dev libnl-route-3-dev
  # zlib: the checksums of the skin pictures' chunks.
  zlib1g-dev
  # fontconfig: the font configuration is read on a thread of its own at start.
  libfontconfig-dev
  iproute2 dnsmasq-base udhcpc
  # The NetworkManager path: GIO's D-Bus client; NetworkManager itself only for the tests,
  # which start it confined to namespaces of their own.
  libglib2.0-dev network-manager
  xvfb xauth x11-apps x11-utils imagemagick fonts-dejavu-core openbox trayer xdotool
  # The elevated change: pkexec and polkitd (the tests start polkitd confined to namespaces of
  # their own, never here); dpkg-shlibdeps and lintian for the Debian package and its test.
  pkexec polkitd dpkg-dev lintian
  # The accessibility test: the program's tree read through the accessibility bus.
  python3-pyatspi at-spi2-core dbus
  # The architecture page's check reads it with Python.
  python3
  openssl
  locales
  # Qt's own texts (dialog buttons) in the languages the program offers.
  qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  # No service may start while packages install (NetworkManager above all): refuse every start
  # unless a policy is in place already.
  policy=/usr/sbin/policy-rc.d
  if [ ! -e "$policy" ]; then
    trap '"${sudo_cmd[@]}" rm -f "$policy"' EXIT
    printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee "$policy" >/dev/null
    "${sudo_cmd[@]}" chmod 755 "$policy"
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # Nor at the next boot, when this script brought it.
  if [[ " ${missing[*]} " == *" network-manager "* ]] && [ -d /run/systemd/system ]; then
    "${sudo_cmd[@]}" systemctl disable NetworkManager.service >/dev/null 2>&1 || true
  fi
fi

# Tests write numbers under a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
