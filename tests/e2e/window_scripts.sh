#!/usr/bin/env bash
# Plays the automation scripts in a real window on a virtual X server: they must pass there just
# as they pass headless.
# Usage: window_scripts.sh <construction-sim binary> <script>...
set -euo pipefail
binary=$1
shift
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is not installed; the windowed script runs did not happen"
    exit 0
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in "$@"; do
    rm -f "$work"/prefs.sqlite*
    # A script may name the flags it starts with on a first line "# args: --scene Gameplay".
    extra=()
    read -r -a extra < <(sed -n '1s/^# args: //p' "$script") || true
    timeout 240 xvfb-run -a -n "${CSIM_XVFB_SERVER:-99}" -s "-screen 0 1280x720x24" \
        "$binary" --prefs "$work/prefs.sqlite" --device-memory 4096 --log-level warn "${extra[@]}" --script "$script"
done
