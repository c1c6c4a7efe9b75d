#!/usr/bin/env bash
# Takes the pictures of the user's manual from the real program on a virtual
# screen, connected to the adapter simulator, in the manual's language: the
# Russian manual's into docs/manual/images/, the English one's (the program
# started with --lang en) into docs/manual/en/images/.
#
#   com-menu.png        «Соединение → Выбор COM порта» with a port's device
#   main-window.png     the main window after reading the module's settings
#   exchange-log.png    «Журнал обмена» after the connection and the read
#   frequency-chart.png «График частоты» after half a minute of polls
#   pattern-editor.png  «Вид индикатора» with the power-on pattern
#
#   scripts/manual_pictures.sh [ru|en] [DISPLAY]     (default ru, :99)
#
# It builds zr57 and ux40-sim in build/ (./check's tree) and installs what
# it needs. The windows are found by their titles in the language of the
# pictures (taken from translations/zr57_en.ts for English, the Russian
# title where it has no translation yet); the menus are opened by keys from
# the first one, and the "Настроить" button of the power-on pattern is
# reached by its place in the window's focus order, so the script holds for
# either language. Look at the pictures before committing them.
set -euo pipefail
source "$(dirname "$0")/common.sh"

language=ru
screen=:99
for arg in "$@"; do
  case $arg in
    ru | en) language=$arg ;;
    :*) screen=$arg ;;
    *)
      echo "usage: scripts/manual_pictures.sh [ru|en] [DISPLAY]" >&2
      exit 2
      ;;
  esac
done
if [ "$language" = en ]; then
  images="$ZR57_ROOT/docs/manual/en/images"
else
  images="$ZR57_ROOT/docs/manual/images"
fi
build="$ZR57_ROOT/build"
ts="$ZR57_ROOT/translations/zr57_en.ts"

# A text of the program as it shows it in the pictures' language: for
# English the translation of the Russian text in the .ts, or the text itself
# while it has none there.
shown() {
  local text=$1 english=
  if [ "$language" = en ]; then
    english=$(awk -v source="<source>$text</source>" '
      found && /<translation/ {
        sub(/.*<translation[^>]*>/, ""); sub(/<\/translation>.*/, ""); print; exit
      }
      index($0, source) { found = 1 }' "$ts" |
      sed -e "s/&apos;/'/g" -e 's/&quot;/"/g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g')
  fi
  printf '%s' "${english:-$text}"
}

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

# COM 1 shows a USB adapter's usual device; the simulator is on COM 2. The
# user's own settings (a language chosen in the menu) stay out of it.
XDG_CONFIG_HOME="$work/config" ZR57_COM1=/dev/ttyUSB0 ZR57_COM2="$device" \
  "$build/src/zr57" --lang "$language" >"$work/zr57.log" 2>&1 &
zr57=$!
pids+=($zr57)
# (xdotool's patterns take no anchors around Cyrillic names)
window=$(timeout 30 xdotool search --sync --name "$(shown 'Настрока модуля ЖР57')" | head -n 1)
sleep 1
xdotool windowactivate --sync "$window"

# The window's client area on the screen.
x0=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
y0=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
shoot_window() { import -frame -window "$1" "$work/shot.png" && convert "$work/shot.png" -strip "$images/$2"; }
keys() { xdotool key --delay 150 "$@"; sleep 0.4; }

# The program's windows on the screen other than `window`, its menus and
# tips among them, one "left top width height" a line, the newest last.
other_windows() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$zr57" 2>/dev/null | sort -n); do
    [ "$w" = "$window" ] && continue
    xwininfo -id "$w" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                             /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
  done
}

# Opens the first menu of the menu bar by a click on its left end, then the
# menu `right` further enabled menus to the right of it.
open_menu() {
  xdotool mousemove $((x0 + 10)) $((y0 + 9)) click 1
  sleep 0.4
  local i
  for ((i = 0; i < $1; i++)); do keys Right; done
}

# «Соединение → Выбор COM порта», the port menu open with COM 1 highlighted
# (while not connected, «Действие» is skipped: «Соединение» is next to «Файл»;
# «Отключить» is skipped: the port menu is below «Подключить»).
open_port_menu() {
  open_menu 1
  keys Down Right
}

mkdir -p "$images"

# Waits until the program shows `count` windows besides the main one (its
# menus and tips), at most ten seconds; says whether they came.
wait_for_windows() {
  local _
  for _ in $(seq 50); do
    [ "$(other_windows | wc -l)" -ge "$1" ] && return 0
    sleep 0.2
  done
  return 1
}

# The port menu, the pointer resting on COM 1, the top item of the port menu
# (the rightmost of the two menus open), and COM 1's device in its tip where
# the virtual screen's window manager lets the tip come up (it is not shown
# in every set-up); the picture holds the window's corner and every menu and
# tip open.
open_port_menu
wait_for_windows 2 || { echo "zr57: the port menu did not open" >&2; exit 1; }
read -r mx my _ _ < <(other_windows | sort -n -k1 | tail -n 1)
xdotool mousemove $((mx + 30)) $((my + 10))
sleep 0.3
xdotool mousemove $((mx + 40)) $((my + 12))
wait_for_windows 3 || echo "zr57: no tip over COM 1; the picture shows the menus alone" >&2
sleep 0.5
import -window root "$work/root.png"
right=$((x0 + 430))
bottom=$((y0 + 130))
while read -r x y w h; do
  right=$((x + w + 8 > right ? x + w + 8 : right))
  bottom=$((y + h + 8 > bottom ? y + h + 8 : bottom))
done < <(other_windows)
convert "$work/root.png" -crop "$((right - x0))x$((bottom - y0))+$x0+$y0" +repage -strip "$images/com-menu.png"
keys Escape Escape Escape

# Connect on COM 2, read the module and let the frequency come in.
open_port_menu
keys Down Return
open_menu 1
keys Return
sleep 2
xdotool key ctrl+l
sleep 2
xdotool mousemove $((x0 + 700)) $((y0 - 20))
sleep 1
shoot_window "$window" main-window.png

# The «Сервис» windows, opened by their shortcuts; the chart after some polls.
xdotool key ctrl+j
log=$(timeout 10 xdotool search --sync --name "$(shown 'Журнал обмена')" | head -n 1)
sleep 2
shoot_window "$log" exchange-log.png
xdotool windowactivate --sync "$window"
xdotool key ctrl+g
chart=$(timeout 10 xdotool search --sync --name "$(shown 'График частоты')" | head -n 1)
sleep 30
shoot_window "$chart" frequency-chart.png
xdotool windowminimize "$log"
xdotool windowminimize "$chart"
xdotool windowactivate --sync "$window"
sleep 0.5

# The pattern editor on the power-on pattern: its "Настроить" button is the
# 21st place of the window's focus order, which starts on the frequency
# measurement's check box.
xdotool mousemove $((x0 + 700)) $((y0 - 20))
for _ in $(seq 20); do xdotool key Tab; done
keys space
editor=$(timeout 10 xdotool search --sync --name "$(shown 'Вид индикатора')" | head -n 1)
sleep 1
shoot_window "$editor" pattern-editor.png

echo "zr57: pictures written to $images"
