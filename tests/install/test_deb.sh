#!/usr/bin/env bash
# The Debian package of this build: cpack makes it, Depends names the libraries dpkg-shlibdeps
# found and the packages read at run time, the files lie under /usr, and lintian finds no error.
# Skipped (exit 77) where dpkg-deb is missing, as on systems that are no Debian.
#   test_deb.sh BUILD-DIR
set -euo pipefail
build="$1"
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb is not installed, so no .deb can be built here"
  exit 77
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; }
debs=("$out"/mirvanta_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || fail "no mirvanta_*.deb"

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for p in libc6 libstdc++6 libqt6widgets6 libfluidsynth3 libasound2 fluid-soundfont-gm fonts-ipafont-gothic; do
  grep -qxF "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done
files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in usr/bin/mirvanta usr/bin/mirvanta-tool usr/share/applications/mirvanta.desktop \
         usr/share/mime/packages/mirvanta.xml usr/share/icons/hicolor/256x256/apps/mirvanta.png \
         usr/share/man/man1/mirvanta.1.gz usr/share/doc/mirvanta/copyright; do
  grep -qx "./$f" <<<"$files" || fail "$f is not in the package"
done
! grep -q '^\./usr/local' <<<"$files" || fail "the package puts files under /usr/local"

status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
[ "$status" = 0 ] || fail "lintian found errors"
echo "$(basename "$deb"): Depends: $depends"
