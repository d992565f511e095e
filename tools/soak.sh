#!/usr/bin/env bash
# Plays seeded games with the autoplayer in the release build, each in a process of its own, and prints every
# game and then the totals: games, frames, volleys, crashes.
#   tools/soak.sh GAMES [FIRST_SEED] [JOBS]   (JOBS games at a time; half the machine's cores by default)
set -euo pipefail
cd "$(dirname "$0")/.."

games="${1:-}"
first="${2:-1}"
jobs="${3:-$(( $(nproc) > 1 ? $(nproc) / 2 : 1 ))}"
if ! [[ "$games" =~ ^[0-9]+$ && "$games" -ge 1 && "$first" =~ ^[0-9]+$ && "$jobs" =~ ^[0-9]+$ && "$jobs" -ge 1 ]]; then
  echo "usage: tools/soak.sh GAMES [FIRST_SEED] [JOBS]" >&2
  exit 2
fi

tools/deps.sh
cmake --preset release >/dev/null
cmake --build build/release --target soak_runner
exec build/release/tests/autoplay/soak_runner "$games" "$first" "$jobs"
