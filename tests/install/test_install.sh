#!/usr/bin/env bash
# The installed program: cmake --install into a temporary folder (DESTDIR) under a prefix of its
# own, the files where the desktop looks for them, the desktop files clean by their validators,
# and the installed tool and program run from there, away from the build tree.
#   test_install.sh BUILD-DIR
set -euo pipefail
build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=/opt/mirvanta-test
DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >/dev/null
top="$root$prefix"

for f in bin/mirvanta bin/mirvanta-tool share/applications/mirvanta.desktop share/mime/packages/mirvanta.xml \
         share/man/man1/mirvanta.1.gz share/man/man1/mirvanta-tool.1.gz \
         share/doc/mirvanta/copyright share/doc/mirvanta/changelog.gz; do
  [ -f "$top/$f" ] || fail "$f is not installed"
done
# The user guide and every picture it shows.
guide="$top/share/mirvanta/manual/index.html"
[ -f "$guide" ] || fail "the user guide is not installed"
for src in $(grep -o 'src="[^"]*"' "$guide" | sed 's/^src="//; s/"$//'); do
  [ -f "$(dirname "$guide")/$src" ] || fail "the guide's picture $src is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$top/share/icons/hicolor/${size}x${size}/apps/mirvanta.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

# Errors and warnings fail; desktop-file-validate's hints are advice (Audio and Education are both
# main categories, so some menus list the program twice).
problems=$(desktop-file-validate "$top/share/applications/mirvanta.desktop" | grep -v ': hint: ' || true)
[ -z "$problems" ] || fail "desktop-file-validate: $problems"
xmllint --noout "$top/share/mime/packages/mirvanta.xml"
problems=$(XDG_DATA_DIRS="$top/share" update-mime-database "$top/share/mime" 2>&1)
[ -z "$problems" ] || fail "update-mime-database: $problems"
grep -qx '50:application/x-mirvanta-song:\*\.mvn' "$top/share/mime/globs2" || fail "no *.mvn glob"

cd "$root"
diff -u <("$build/tools/mirvanta-tool" info --sample) <("$top/bin/mirvanta-tool" info --sample) \
  || fail "the installed tool reads the sample differently"
"$top/bin/mirvanta" --version | grep -qx 'mirvanta [0-9][0-9.]*' || fail "mirvanta --version"

# The installed program starts offscreen, shows its window and ends in order when the session ends
# it: the window's state it keeps then shows that the window was up.
mkdir -m 700 "$root/run"
export QT_QPA_PLATFORM=offscreen MIRVANTA_MIDI_OUT=null XDG_RUNTIME_DIR="$root/run" \
       XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
"$top/bin/mirvanta" >"$root/output.txt" 2>&1 &
pid=$!
lock="$XDG_RUNTIME_DIR/MirvantaMutex.lock"
for _ in $(seq 300); do
  # Once it holds its single-instance lock, it also listens for the signal.
  if [ -e "$lock" ] && ! flock -n "$lock" true; then break; fi
  kill -0 "$pid" 2>/dev/null || { cat "$root/output.txt"; fail "the program ended before it ran"; }
  sleep 0.1
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 143 ] || { cat "$root/output.txt"; fail "ended with status $status, not by SIGTERM"; }
grep -qx '\[Main Window\]' "$root/config/mirvanta/mirvanta.conf" || fail "no window state kept"
echo "installed under $prefix: files, validators, tool and program fine"
