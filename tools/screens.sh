#!/usr/bin/env bash
# A gallery of the game's screens: a PNG of every screen in each of the seven languages, written headless by
# the program's --screen option (a new player on a backend in memory, with sample data).
#
#   tools/screens.sh FOLDER [--size WIDTHxHEIGHT] [--all-states]
#
# Pictures are named SCREEN-LANGUAGE.png (SCREEN-N-LANGUAGE.png for the further states of the level-up
# choice, the item tips and the unlock prompt with --all-states). 540x960 by default.
set -euo pipefail
usage() { echo "usage: tools/screens.sh FOLDER [--size WIDTHxHEIGHT] [--all-states]" >&2; exit 2; }
[ $# -ge 1 ] || usage
out=$1
shift
size=540x960
all=0
while [ $# -gt 0 ]; do
  case $1 in
    --size) [ $# -ge 2 ] || usage; size=$2; shift 2 ;;
    --all-states) all=1; shift ;;
    *) usage ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target chroma_volley
game=build/release/chroma_volley

screens=$("$game" --help 2>&1 | sed -n 's/.*Screens: //p' | tr -d ',')
[ -n "$screens" ] || { echo "the program names no screens" >&2; exit 1; }
languages=(中文 English 한국어 日本語 Русский Français Español)
failed=0
for screen in $screens; do
  for ((state = 0; ; ++state)); do
    for language in "${languages[@]}"; do
      name=$screen
      [ $state -gt 0 ] && name=$screen-$state
      file="$out/$name-$language.png"
      rc=0
      "$game" --headless --size "$size" --screen "$screen:$state" --language "$language" \
        --screenshot "$file" >"$out/.last.log" 2>&1 || rc=$?
      # 3: the screen has no such state; the states of this screen are done.
      [ $rc -eq 3 ] && break 2
      if [ $rc -eq 0 ]; then
        echo "$file"
      else
        echo "no picture of $screen:$state in $language:" >&2
        tail -3 "$out/.last.log" >&2
        failed=1
      fi
    done
    [ $all -eq 1 ] || break
  done
done
rm -f "$out/.last.log"
exit $failed
