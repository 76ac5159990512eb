#!/usr/bin/env bash
# A recorded window session replays headless to the same end.
# Usage: window_record.sh <construction-sim binary>
set -euo pipefail
binary=$1
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is not installed; the recorded window session did not happen"
    exit 0
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A returning player waits for the menu.
rm -f "$work"/prefs.sqlite* "$work"/replay.sqlite*
printf 'set pref int npa 0\n' >"$work/returning.script"
"$binary" --headless --prefs "$work/prefs.sqlite" --log-level warn --script "$work/returning.script"
timeout 240 xvfb-run -a -n "${CSIM_XVFB_SERVER:-99}" -s "-screen 0 1280x720x24" \
    "$binary" --prefs "$work/prefs.sqlite" --device-memory 4096 --log-level warn --frames 300 \
    --record "$work/session.script"
grep -q '^set pref int "npa" 0$' "$work/session.script"
grep -q '^expect scene "MainMenu"$' "$work/session.script"
"$binary" --headless --prefs "$work/replay.sqlite" --device-memory 4096 --log-level warn \
    --script "$work/session.script"
