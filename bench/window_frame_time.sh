#!/usr/bin/env bash
# Windowed frame time of a scene under a virtual X server (software GL in CI): runs the game twice,
# for 1 frame and for 1 + N frames, and reports the difference per frame, so start-up and loading
# drop out. Pair it with frame_time_bench's render_data_us for the same scene.
# Usage: window_frame_time.sh <construction-sim> [scene (BenchSite)] [frames (60)]
set -euo pipefail
binary=${1:?usage: $0 <construction-sim> [scene] [frames]}
scene=${2:-BenchSite}
frames=${3:-60}
fixtures="$(cd "$(dirname "$0")/../tests/e2e/fixtures" && pwd)"
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed"; exit 0; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
    local start end
    start=$(date +%s.%N)
    xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --content "$fixtures" --scene "$scene" \
        --prefs "$work/prefs.sqlite" --fps 1000 --frames "$1" --log-level warn >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
one=$(run 1)
many=$(run $((frames + 1)))
gl=$(xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --content "$fixtures" --scene "$scene" --prefs "$work/prefs.sqlite" \
    --frames 1 --log-level info 2>&1 | grep -o "OpenGL.*" | head -1 || true)
printf '%s: %.1f ms per windowed frame over %d frames at 1280x720 (%s)\n' "$scene" \
    "$(echo "($many - $one) * 1000 / $frames" | bc -l)" "$frames" "${gl:-unknown GL}"
