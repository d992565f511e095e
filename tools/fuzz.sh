#!/usr/bin/env bash
# Fuzzes one target with libFuzzer for a number of seconds:
#   tools/fuzz.sh TARGET SECONDS [more libFuzzer options]
#   tools/fuzz.sh --merge TARGET     (folds what the runs found into the checked-in corpus, minimised)
# TARGET is one of content_loader, rich_text, stored_value, service_api. The seed corpus in
# tests/fuzz/corpus/TARGET is read, never written; new inputs go to build/fuzz/corpus/TARGET and crashing
# inputs to build/fuzz/crashes/TARGET. The test command runs every checked-in input once (tests/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

targets="content_loader rich_text stored_value service_api"
usage() {
  echo "usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options] | tools/fuzz.sh --merge TARGET" >&2
  echo "targets: $targets" >&2
  exit 2
}

merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
fi
target="${1:-}"
[[ " $targets " == *" $target "* ]] || usage

tools/deps.sh
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target "${target}_fuzz"

binary="build/fuzz/tests/fuzz/${target}_fuzz"
seeds="tests/fuzz/corpus/$target"
found="build/fuzz/corpus/$target"
crashes="build/fuzz/crashes/$target"
mkdir -p "$found" "$crashes"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

if [ "$merge" = 1 ]; then
  # Keeps only the inputs that add coverage to what the seed corpus already reaches.
  exec "$binary" -merge=1 "$seeds" "$found"
fi

seconds="${2:-}"
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
shift 2
dict=()
[ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
exec "$binary" -max_total_time="$seconds" -artifact_prefix="$crashes/" -print_final_stats=1 "${dict[@]}" "$@" \
  "$found" "$seeds"
