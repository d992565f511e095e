#!/usr/bin/env bash
# Builds the backend server and starts it on 127.0.0.1:8640 with its database under $XDG_DATA_HOME
# (~/.local/share when unset); extra arguments go to the server (--listen, --cert/--key, limits...).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target chroma_volley_server
data="${XDG_DATA_HOME:-$HOME/.local/share}/chroma-volley-server"
mkdir -p -m 700 "$data"
exec build/release/server/chroma_volley_server --database "$data/backend.sqlite" --title CHROMAVOLLEY "$@"
