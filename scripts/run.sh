#!/usr/bin/env bash
# Sets up and builds everything, then runs the software on simulated sensors:
#   scripts/run.sh                 tarvik on the default simulated sensors, then Slantra
#   scripts/run.sh PROGRAM [ARGS]  one of slantra, logwell, quavern, tarvik with its own arguments
# Leave out --simulate in ARGS to use real sensors.
# Setting up and building report on standard error, so standard output is the program's own:
#   scripts/run.sh tarvik --simulate list > sensors.txt
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2

bin=build/default
declare -A programs=(
    [slantra]=$bin/tilt/slantra
    [logwell]=$bin/recorder/logwell
    [quavern]=$bin/trace/quavern
    [tarvik]=$bin/tools/tarvik/tarvik
)

if (($#)); then
    program=${programs[$1]:-}
    if [[ -z $program ]]; then
        echo "unknown program '$1'; choose one of: ${!programs[*]}" >&2
        exit 2
    fi
    shift
    exec "$program" "$@"
fi

tarvik=${programs[tarvik]}
demo() {
    echo "\$ tarvik --simulate $*"
    "$tarvik" --simulate "$@"
    echo
}
demo list
demo settings TP-0001
demo set-range TP-0001 3
demo record TP-0001 --interval 100 --count 5
demo stream TB-0001 --count 5

if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    exec "${programs[slantra]}" --simulate
fi
echo "No display: start a window program later with scripts/run.sh slantra --simulate"
