#!/usr/bin/env bash
# Runs the window benchmark under a virtual display of a phone's size (software OpenGL through Mesa).
# Arguments go to cv_window_bench (--runs N, --frames N, --size WxH, --only frames|startup,
# --renderer software|accelerated, --trace).
set -euo pipefail
cd "$(dirname "$0")/.."
exec xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/bench/cv_window_bench "$@"
