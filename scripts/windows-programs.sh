#!/usr/bin/env bash
# The window programs for Windows run as a user runs them, under Wine on an X display (run it
# under xvfb-run): each starts with --simulate, shows its window, is driven with the keyboard
# and the mouse as a user would (xdotool), measures, and ends with exit status 0 when its window
# is closed. Then quavern.exe draws report logs with --image as the Linux quavern does.
#   scripts/windows-programs.sh BUILD_FOLDER LINUX_QUAVERN LINUX_TARVIK
# The clicks are at window positions of the programs' layouts under Wine 8.0 with its own fonts
# (fonts-wine).
set -euo pipefail
build=$(realpath "$1")
linux_quavern=$(realpath "$2")
linux_tarvik=$(realpath "$3")
bin=$build/bin
# shellcheck source=scripts/wine-environment.sh
. "$(dirname "$0")/wine-environment.sh"
# shellcheck source=scripts/wine-windows.sh
. "$(dirname "$0")/wine-windows.sh"
export WINEPREFIX=$build/wineprefix
# A wine server still running from the suites has a desktop without a display, which the programs
# would join: they must start with a server of this display's.
"$wineserver" -k >/dev/null 2>&1 || true
"$wineserver" -w
work=$(mktemp -d)
trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# start PROGRAM ARGUMENT...: starts bin/PROGRAM.exe in the background, its standard error in
# $work/PROGRAM.err, and waits for its window.
start() {
    local program=$1
    shift
    "$wine" "$bin/$program.exe" "$@" >"$work/$program.out" 2>"$work/$program.err" &
    running=$!
    await_window "$title" "$program" "$work/$program.err"
    # The window's first layout and the first look for sensors.
    sleep 2
    xdotool windowfocus --sync "$window"
}

# close PROGRAM: closes its window and checks that it ended with status 0.
close() {
    close_window "$1" "$running" "$work/$1.err"
}

click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 1
}

# The reports exchanged, as --trace-reports writes them.
reports_of() {
    grep -c '^< ' "$work/$1.err" || true
}

echo "== slantra.exe: choose the first sensor, Run, the angles follow"
title=Slantra
start slantra --simulate --trace-reports
xdotool key Down Tab space
sleep 3
close slantra
exchanged=$(reports_of slantra)
echo "   $exchanged reports exchanged"
((exchanged > 20))

echo "== quavern.exe: choose the first sensor, Start, live traces"
title=Quavern
start quavern --simulate --trace-reports
xdotool key Down
click 277 38 # Start/Stop on the toolbar
sleep 3
close quavern
exchanged=$(reports_of quavern)
echo "   $exchanged reports exchanged"
((exchanged > 200))

echo "== logwell.exe: Search, choose the sensor, a record file, 1 s, Start"
title=Logwell
record=$work/logwell-record.csv
start logwell --simulate
click 349 52 # Search
xdotool key shift+Tab Down
click 511 88 # Select file: the system's file dialog takes the name
sleep 2
xdotool type --delay 30 "Z:${record//\//\\}"
xdotool key Return
sleep 2
xdotool windowfocus --sync "$window"
click 144 191 # the seconds
xdotool key Down Return
click 381 175 # Start
sleep 3.5
close logwell
lines=$(iconv -f UTF-16LE -t UTF-8 "$record" | grep -c ';')
echo "   $lines lines in the record file"
((lines >= 3))

echo "== quavern.exe --image against the Linux quavern"
for count in 100 500 3000; do
    log=$work/capture-$count.csv
    "$linux_tarvik" --simulate capture TP-0001 --count "$count" --output "$log" 2>/dev/null
    "$linux_quavern" "$log" --image "$work/linux-$count.png"
    (cd "$work" && "$wine" "$bin/quavern.exe" "capture-$count.csv" --image "windows-$count.png")
    python3 - "$work/linux-$count.png" "$work/windows-$count.png" <<'PYTHON'
import struct
import sys
import zlib

def pixels(path):
    """The rows of an 8-bit RGB or RGBA PNG without interlacing, unfiltered."""
    data = open(path, "rb").read()
    position, idat = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    channels = {2: 3, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return rows

linux_path, windows_path = sys.argv[1:3]
if open(linux_path, "rb").read() == open(windows_path, "rb").read():
    print("   same bytes")
    sys.exit(0)
linux, windows = pixels(linux_path), pixels(windows_path)
if len(linux) != len(windows):
    sys.exit(f"{windows_path}: {len(windows)} rows, Linux {len(linux)}")
# The second-mark labels at the bottom are text in the System face, which each system draws
# with its own fonts: everything above them is ours and must match.
label_rows = 17
differing = [y for y in range(len(linux) - label_rows) if linux[y] != windows[y]]
if differing:
    sys.exit(f"{windows_path}: rows {differing[:10]} differ from the Linux picture")
print(f"   same pixels above the {label_rows} rows of the second-mark labels")
PYTHON
done
