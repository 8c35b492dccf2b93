# Shared by the walks: a real X server (Xvfb with a window manager) running the built program in
# a home of its own, and screenshots. Source it, then call walk_start; the caller's EXIT trap runs
# walk_stop.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${MIRVANTA_BUILD_DIR:-$root/build}"
for p in xvfb openbox xdotool x11-apps; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$p" >/dev/null
done
shots="${WALK_SHOTS:-$(mktemp -d /tmp/walk.XXXX)}"
mkdir -p "$shots"
work="$(mktemp -d)"
mkdir -p "$work/home" "$work/run" "$work/songs" && chmod 700 "$work/run"
export DISPLAY="${WALK_DISPLAY:-:97}" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export MIRVANTA_MIDI_OUT="record:$work/played.rec"

walk_start() {
  # 96 dpi: at Xvfb's default the toolkit scales every window to three quarters.
  Xvfb "$DISPLAY" -screen 0 1280x900x24 -dpi 96 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  # Started in the songs' folder, where a first file dialog opens.
  (cd "$work/songs" && exec "$build/app/mirvanta" "$@") >"$work/app.log" 2>&1 &
  app=$!
  sleep 3
  main="$(xdotool search --name "mirvanta" | tail -1)"
  read -r wx wy < <(xdotool getwindowgeometry --shell "$main" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
  # Tick 0 and the top row of a 4/4 measure's grid at the first-start size, 1200 x 720 (see
  # view/ViewLayout.cpp).
  L=$((wx + 475)); T=$((wy + 241))
}

walk_stop() {
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null || true
  kill "$wm" "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}

act() { xdotool "$@"; sleep 0.5; }
row() { echo $((T + $1 + 5)); }
# A button of the tool bars by its place in the client area.
press() { act mousemove $((wx + $1)) $((wy + $2)) click 1; }
shot() { xwd -root -silent | python3 "$root/scripts/walk/xwd2png.py" "$shots/$1.png"; }
# A window by its title: its id, and a picture of it (pop-ups capture black from the root).
window_of() { xdotool search --name "$1" | tail -1; }
window_shot() { xwd -id "$(window_of "$1")" -silent | python3 "$root/scripts/walk/xwd2png.py" "$shots/$2.png"; }
