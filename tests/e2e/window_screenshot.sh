#!/usr/bin/env bash
# Runs the game in a window on a virtual X server as a returning player (the privacy notice was
# accepted before), waits for the main menu and checks the screenshot it writes: a 1280x720 PNG with
# a real picture in it, not a single flat colour.
# Usage: window_screenshot.sh <construction-sim binary> <out.png>
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <construction-sim binary> <out.png>" >&2
    exit 2
fi
binary=$1
out=$2

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is not installed; the window screenshot check did not run"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/menu.script" <<'SCRIPT'
set pref int npa 0
wait 4.5
expect scene MainMenu
SCRIPT

rm -f "$out"
# No sound card in CI: SDL's dummy driver keeps the audio path running silently.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
status=0
timeout 240 xvfb-run -a -n "${CSIM_XVFB_SERVER:-99}" -s "-screen 0 1280x720x24" \
    "$binary" --prefs "$work/prefs.sqlite" --script "$work/menu.script" --screenshot "$out" || status=$?
if [[ $status -ne 0 ]]; then
    echo "construction-sim exited with status $status" >&2
    exit 1
fi
if [[ ! -s "$out" ]]; then
    echo "no screenshot was written to $out" >&2
    exit 1
fi

python3 - "$out" <<'PY'
import struct
import sys
import zlib

path = sys.argv[1]
with open(path, "rb") as f:
    data = f.read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit(f"{path}: not a PNG")

pos, idat, header = 8, b"", None
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        header = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat += body
    elif kind == b"IEND":
        break
    pos += 12 + length
if header is None:
    sys.exit(f"{path}: no IHDR chunk")

width, height, depth, colour, _, _, interlace = header
if (width, height) != (1280, 720):
    sys.exit(f"{path}: {width}x{height}, expected 1280x720")
channels = {2: 3, 6: 4}.get(colour)
if depth != 8 or channels is None or interlace != 0:
    sys.exit(f"{path}: unsupported PNG layout (depth {depth}, colour type {colour}, interlace {interlace})")

raw = zlib.decompress(idat)
stride = width * channels
rows, prev = [], bytearray(stride)
for y in range(height):
    filt = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b = prev[i]
        c = prev[i - channels] if i >= channels else 0
        if filt == 1:
            line[i] = (line[i] + a) & 255
        elif filt == 2:
            line[i] = (line[i] + b) & 255
        elif filt == 3:
            line[i] = (line[i] + (a + b) // 2) & 255
        elif filt == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(line))
    prev = line

counts = {}
for row in rows[::4]:
    for x in range(0, stride, channels * 4):
        key = row[x:x + 3]
        counts[key] = counts.get(key, 0) + 1
total = sum(counts.values())
top = max(counts.values())
if len(counts) < 64 or top > 0.9 * total:
    sys.exit(f"{path}: looks blank ({len(counts)} colours, the commonest covers {100 * top // total}%)")
print(f"{path}: 1280x720, {len(counts)} colours sampled, the commonest covers {100 * top // total}%")
PY
