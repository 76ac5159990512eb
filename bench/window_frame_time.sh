#!/usr/bin/env bash
# Windowed frame cost under a virtual X server (Mesa's software renderer where there is no GPU), at
# 1280x720: for the menu, the BenchSite fixture and the heaviest level of every mode (as play_bench
# lists them), each started as the menu launches it at a quality level. Each is run twice, for 1 and
# for 1 + N frames, and the difference per frame is reported, so start-up and loading drop out: the
# wall time of a frame and its CPU time over all threads (the game's and the X server's).
# Usage: window_frame_time.sh <construction-sim> <play_bench> [frames (120)] [quality (1)] [only: menu|site|M:L ...]
set -euo pipefail
binary=${1:?usage: $0 <construction-sim> <play_bench> [frames] [quality] [scenes...]}
play_bench=${2:?usage: $0 <construction-sim> <play_bench> [frames] [quality] [scenes...]}
frames=${3:-120}
quality=${4:-1}
shift $(($# < 4 ? $# : 4))
fixtures="$(cd "$(dirname "$0")/../tests/e2e/fixtures" && pwd)"
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed"; exit 0; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "wall cpu" seconds of one windowed run.
run() {
    rm -f "$work"/prefs.sqlite*
    /usr/bin/time -f "%e %U %S" -o "$work/time" \
        xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --prefs "$work/prefs.sqlite" --device-memory 4096 \
        --fps 1000 --log-level warn "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; return 1; }
    awk '{ printf "%s %s\n", $1, $2 + $3 }' "$work/time"
}

# Reports one scene from its 1-frame and (1 + N)-frame runs, given as the arguments after the name.
report() {
    local name=$1 one many
    shift
    one=$(run "$@" --frames 1)
    many=$(run "$@" --frames $((frames + 1)))
    awk -v name="$name" -v n="$frames" -v one="$one" -v many="$many" 'BEGIN {
        split(one, a, " "); split(many, b, " ");
        printf "%-14s %8.1f ms a frame %8.1f ms of CPU a frame\n", name, (b[1] - a[1]) * 1000 / n, (b[2] - a[2]) * 1000 / n }'
}

# A level through a script: the script's own frames, 1 or 1 + N.
report_level() {
    local level=$1 one many
    "$play_bench" --level-script "$level" "$quality" 1 >"$work/one.script"
    "$play_bench" --level-script "$level" "$quality" $((frames + 1)) >"$work/many.script"
    one=$(run --scene Gameplay --script "$work/one.script")
    many=$(run --scene Gameplay --script "$work/many.script")
    awk -v name="mode${level/:/lvl}" -v n="$frames" -v one="$one" -v many="$many" 'BEGIN {
        split(one, a, " "); split(many, b, " ");
        printf "%-14s %8.1f ms a frame %8.1f ms of CPU a frame\n", name, (b[1] - a[1]) * 1000 / n, (b[2] - a[2]) * 1000 / n }'
}

gl=$(xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --prefs "$work/gl.sqlite" --frames 1 --log-level info 2>&1 |
    grep -o "OpenGL.*" | head -1 || true)
echo "Windowed frames at 1280x720, quality $quality, over $frames frames (${gl:-unknown GL}; CSIM_RENDER_QUALITY overrides)"
export CSIM_RENDER_QUALITY=${CSIM_RENDER_QUALITY:-$quality}
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(menu site $("$play_bench" --heaviest))
for s in "${scenes[@]}"; do
    case $s in
        menu) report MainMenu --scene MainMenu ;;
        site) report BenchSite --content "$fixtures" --scene BenchSite ;;
        *) report_level "$s" ;;
    esac
done
