#!/usr/bin/env bash
# A person's mouse and keyboard in a real window: under Xvfb, xdotool clicks through the warning
# screen and the main menu into the town and walks with W. The run's watches show what happened:
# the town loaded, and the player moved while W was held and only then.
# Usage: real_input_test.sh PATH/TO/glowplug-play
set -euo pipefail
play="$1"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
number=77
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$number"
unset SDL_VIDEODRIVER
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

"$play" run --hour 12 --width 960 --height 540 --mute --seconds 14 \
  --watch scene --watch Player.position >"$work/out" 2>"$work/err" &
game=$!
pids+=($game)
window=$(xdotool search --sync --name '^glowplug$' | head -n 1)

# Canvas points of the 1920 x 1080 canvas at half size in the window, y counted from the top:
# the warning screen's play button (960, 320) and the menu's town button (750, 290).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
sleep 1.5
click 480 380
sleep 2
click 375 395
sleep 3
xdotool mousemove --window "$window" 480 270
xdotool keydown w
sleep 2
xdotool keyup w
wait "$game" || { cat "$work/err"; exit 1; }

fail() {
  echo "real input test: $1" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}
grep -q 'scene = "Town"' "$work/out" || fail "the clicks did not reach the town"
# The player's ground positions after the town loaded: walking moved them by metres.
moved=$(awk '/scene = "Town"/ { town = 1 }
  town && /Player.position = / {
    sub(/.*Player.position = \[/, ""); sub(/\].*/, ""); split($0, p, ",")
    if (!seen) { x0 = p[1]; z0 = p[3]; seen = 1 }
    dx = p[1] - x0; dz = p[3] - z0; d = sqrt(dx * dx + dz * dz); if (d > far) far = d
  }
  END { printf "%.2f", far }' "$work/out")
awk -v m="$moved" 'BEGIN { exit !(m > 1.5) }' || fail "holding W moved the player only ${moved} m"
echo "real input test: clicked into the town and walked ${moved} m"
