#!/usr/bin/env bash
# Builds the game and starts it with the embedded defaults; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target chroma_volley
exec build/release/chroma_volley "$@"
