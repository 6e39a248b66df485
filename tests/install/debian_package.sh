#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` builds it from the build folder into a temporary folder;
# it holds the program's folder with the NetworkManager module, the command, the desktop entry,
# the icons and the polkit action naming the installed tool, depends on the libraries' packages
# and on pkexec, and lintian reports no errors on it.
#
# debian_package.sh <build folder>
set -u
build=$1
skip() { echo "SKIPPED: $*"; exit 77; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
work=$(mktemp -d /tmp/zentrio-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/zentrio_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package was made"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/lib/zentrio/Zentrio ./usr/lib/zentrio/netsh ./usr/lib/zentrio/netsh-nm.so \
  ./usr/lib/zentrio/netsh-dhcp-script ./usr/lib/zentrio/libParvela.so ./usr/bin/zentrio \
  ./usr/share/applications/com.ovalith.Zentrio.desktop \
  ./usr/share/icons/hicolor/256x256/apps/zentrio.png \
  ./usr/share/polkit-1/actions/com.ovalith.zentrio.policy; do
  grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
dpkg-deb -x "$deb" "$work/root"
grep -q 'policykit.exec.path">/usr/lib/zentrio/netsh<' \
  "$work/root/usr/share/polkit-1/actions/com.ovalith.zentrio.policy" ||
  fail "the package's polkit action does not name /usr/lib/zentrio/netsh"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6widgets6 pkexec; do
  [[ $depends == *"$package"* ]] || fail "Depends lacks $package: $depends"
done
lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
code=$?
cat "$work/lintian.log"
[ "$code" = 0 ] || fail "lintian reports errors"
echo "ok: $(basename "$deb"), lintian reports no errors"
