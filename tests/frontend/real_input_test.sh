#!/usr/bin/env bash
# A person's mouse and keyboard in a real window: under Xvfb, xdotool clicks through the warning
# screen and the main menu into the town, turns round by dragging the look area, and walks with
# W. The run's watches show what happened: the town loaded, the view turned, and the player moved
# while W was held and only then.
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

fail() {
  echo "real input test: $1" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}
# Waits until the run has printed a line matching $1 (a window's run flushes its lines every
# frame).
await() {
  for _ in $(seq 600); do
    grep -q "$1" "$work/out" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended before printing $1"
    sleep 0.1
  done
  fail "no $1 after a minute"
}

"$play" run --hour 12 --width 960 --height 540 --mute --seconds 600 \
  --watch scene --watch Player.position --watch Player.rotation >"$work/out" 2>"$work/err" &
game=$!
pids+=($game)
window=$(xdotool search --sync --name '^glowplug$' | head -n 1)

# Canvas points of the 1920 x 1080 canvas at half size in the window, y counted from the top:
# the warning screen's play button (960, 320) and the menu's town button (750, 290).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
await 'scene = "Startup"'
sleep 0.5
click 480 380
await 'scene = "MainMenu1"'
sleep 0.5
click 375 395
await 'scene = "Town"'
sleep 1
# W held: the player walks. Held until the watch shows them 1.5 m on (however slowly a software
# renderer draws), then let go.
distance() {
  awk '/scene = "Town"/ { town = 1 }
    town && /Player.position = / {
      sub(/.*Player.position = \[/, ""); sub(/\].*/, ""); split($0, p, ",")
      if (!seen) { x0 = p[1]; z0 = p[3]; seen = 1 }
      dx = p[1] - x0; dz = p[3] - z0; d = sqrt(dx * dx + dz * dz); if (d > far) far = d
    }
    END { printf "%.2f", far }' "$work/out"
}
# Drags on the look area (the right half of the screen) turn the player a quarter round to the
# right, away from the table in front of them; then W walks.
yaw() { grep 'Player.rotation = ' "$work/out" | tail -n 1 | sed 's/.*= \[[^,]*,\([-0-9.]*\),.*/\1/'; }
turned=0
for _ in $(seq 12); do
  xdotool mousemove --window "$window" 500 270 mousedown 1
  for x in $(seq 520 20 940); do
    xdotool mousemove --window "$window" "$x" 270
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.3
  if awk -v y="$(yaw)" 'BEGIN { exit !(y > 60 && y < 150) }'; then turned=1; break; fi
done
[[ $turned == 1 ]] || fail "dragging the look area did not turn the view (yaw $(yaw))"
xdotool keydown w
walked=0
for _ in $(seq 600); do
  walked=$(distance)
  awk -v m="$walked" 'BEGIN { exit !(m > 1.5) }' && break
  sleep 0.1
done
xdotool keyup w
awk -v m="$walked" 'BEGIN { exit !(m > 1.5) }' || fail "holding W moved the player only $walked m"
# Let go, the player stops: a second later they have gone no farther than a step.
sleep 0.5
stopped=$(distance)
sleep 1
awk -v a="$stopped" -v b="$(distance)" 'BEGIN { exit !(b - a < 0.3) }' ||
  fail "the player kept walking after W was let go"
kill "$game"
wait "$game" 2>/dev/null || true
echo "real input test: clicked into the town and walked $walked m with W"
