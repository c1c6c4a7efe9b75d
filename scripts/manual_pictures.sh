#!/usr/bin/env bash
# Takes the pictures of the user's manual (docs/manual/images/) from the real
# program on a virtual screen, connected to the adapter simulator:
#
#   com-menu.png        «Соединение → Выбор COM порта» with a port's device
#   main-window.png     the main window after reading the module's settings
#   exchange-log.png    «Журнал обмена» after the connection and the read
#   frequency-chart.png «График частоты» after half a minute of polls
#   pattern-editor.png  «Вид индикатора» with the power-on pattern
#
#   scripts/manual_pictures.sh [DISPLAY]     (default :99)
#
# It builds zr57 and ux40-sim in build/ (./check's tree) and installs what
# it needs. The menus and the "Настроить" button are reached by mouse at
# their places in the window: after a change of the window's layout, look
# at the pictures before committing them.
set -euo pipefail
source "$(dirname "$0")/common.sh"

screen=${1:-:99}
images="$ZR57_ROOT/docs/manual/images"
build="$ZR57_ROOT/build"

zr57_install "${ZR57_PICTURE_PACKAGES[@]}"
zr57_configure "$build" -DCMAKE_BUILD_TYPE=Debug -DZR57_WERROR=ON
cmake --build "$build" -j "$(nproc)" --target zr57 ux40-sim

work=$(mktemp -d)
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

export DISPLAY=$screen
Xvfb "$screen" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)

"$build/tools/ux40-sim/ux40-sim" >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
device=$(head -n 1 "$work/sim.out")

# COM 1 shows a USB adapter's usual device; the simulator is on COM 2.
ZR57_COM1=/dev/ttyUSB0 ZR57_COM2="$device" "$build/src/zr57" >"$work/zr57.log" 2>&1 &
pids+=($!)
# (xdotool's patterns take no anchors around Cyrillic names)
window=$(timeout 30 xdotool search --sync --name 'Настрока модуля ЖР57' | head -n 1)
sleep 1
xdotool windowactivate --sync "$window"

# The window's client area on the screen; every place below is relative to it.
x0=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
y0=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
click() { xdotool mousemove $((x0 + $1)) $((y0 + $2)) click 1; sleep "${3:-0.5}"; }
point() { xdotool mousemove $((x0 + $1)) $((y0 + $2)); sleep "${3:-0.5}"; }
shoot_window() { import -frame -window "$1" "$work/shot.png" && convert "$work/shot.png" -strip "$images/$2"; }

menu_connection=(164 9)
item_connect=(189 30)
item_com_select=(207 76)
item_com=(339 76)        # COM 1; each further item 21 px lower
button_power_on=(236 128)

mkdir -p "$images"

# The port menu with COM 1's device in its tip.
click "${menu_connection[@]}"
point "${item_com_select[@]}"
point $((item_com[0] - 20)) "${item_com[1]}" 0.3
point "${item_com[@]}" 2
import -window root "$work/root.png"
convert "$work/root.png" -crop "430x130+$((x0))+$((y0))" +repage -strip "$images/com-menu.png"
xdotool key Escape Escape Escape
sleep 0.3

# Connect on COM 2, read the module and let the frequency come in.
click "${menu_connection[@]}"
point "${item_com_select[@]}"
point $((item_com[0] - 20)) "${item_com[1]}" 0.3
click "${item_com[0]}" $((item_com[1] + 21))
click "${menu_connection[@]}"
click "${item_connect[@]}" 2
xdotool key ctrl+l
sleep 2
point 700 -20 1
shoot_window "$window" main-window.png

# The «Сервис» windows, opened by their shortcuts; the chart after some polls.
xdotool key ctrl+j
log=$(timeout 10 xdotool search --sync --name 'Журнал обмена' | head -n 1)
sleep 2
shoot_window "$log" exchange-log.png
xdotool windowactivate --sync "$window"
xdotool key ctrl+g
chart=$(timeout 10 xdotool search --sync --name 'График частоты' | head -n 1)
sleep 30
shoot_window "$chart" frequency-chart.png
xdotool windowminimize "$log"
xdotool windowminimize "$chart"
xdotool windowactivate --sync "$window"
sleep 0.5

# The pattern editor on the power-on pattern.
click "${button_power_on[@]}" 1
editor=$(timeout 10 xdotool search --sync --name 'Вид индикатора' | head -n 1)
shoot_window "$editor" pattern-editor.png

echo "zr57: pictures written to $images"
