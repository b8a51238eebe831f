#!/usr/bin/env bash
# Quavern's CPU share while it measures a simulated sensor with its window shown at 1280 x 700,
# read from /proc/PID/stat over SECONDS (default 30). Needs xvfb-run, xdotool and ImageMagick's
# import; builds nothing: pass the quavern binary. With QUAVERN_CPU_SPECTRUM=1 the Spectrum window
# is open meanwhile, at its defaults.
#   bench/quavern_cpu.sh build/default/trace/quavern [SECONDS] [SHOT.png]
set -euo pipefail
if [[ -z ${QUAVERN_CPU_INNER:-} ]]; then
    exec env QUAVERN_CPU_INNER=1 xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
fi
quavern=$(realpath "$1")
seconds=${2:-30}
shot=${3:-}

"$quavern" --simulate 2>/dev/null &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=
for _ in $(seq 50); do
    window=$(xdotool search --name '^Quavern' 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.1
done
xdotool windowmove "$window" 0 0 windowsize "$window" 1280 700
sleep 1
# The sensor box, its first entry, then Start/Stop on the toolbar.
xdotool mousemove 500 40 click 1
sleep 0.5
xdotool key Return
sleep 0.5
xdotool mousemove 267 39 click 1
if [[ -n ${QUAVERN_CPU_SPECTRUM:-} ]]; then
    sleep 0.5
    xdotool mousemove 234 39 click 1
fi
# Away from the window, so no tooltip or hover effect costs anything.
xdotool mousemove 1390 890
sleep 2

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
[[ -n $shot ]] && import -window root "$shot"
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "quavern measuring: %.1f %% of one core over %d s\n", 100 * t / hz / s, s }'
