#!/usr/bin/env bash
# Runs a program, or a shell, beside emulated sensors that the real backend reaches through
# hidapi, hidraw and udev, so the programs can be tried end to end without hardware:
#   scripts/emulated-sensor.sh                          a shell: try `tarvik list`
#   scripts/emulated-sensor.sh slantra                  Slantra on the emulated sensors
#   scripts/emulated-sensor.sh --scenario=FILE quavern  the sensors a scenario file describes
#   scripts/emulated-sensor.sh PROGRAM [ARGS]           slantra, logwell, quavern, tarvik or any
#                                                       other command
# Needs root: it makes private mount and network namespaces; nothing outside them changes.
# Exits with the program's status, or 77 where namespaces are not allowed.
set -euo pipefail
if ((EUID != 0)); then
    echo "emulated-sensor.sh: needs root to make private namespaces (try sudo -E)" >&2
    exit 77
fi
caller=$PWD
cd "$(dirname "$0")/.."
scripts/setup.sh >&2

bin=$PWD/build/default
export PATH=$bin/tools/tarvik:$bin/tilt:$bin/recorder:$bin/trace:$PATH

options=()
while (($#)) && [[ $1 == --scenario=* || $1 == --first-node=* || $1 == --without-node=* ]]; do
    if [[ $1 == --scenario=* ]]; then
        # The host reads the file from the repository's folder; keep the caller's meaning.
        options+=("--scenario=$(cd "$caller" && realpath -- "${1#--scenario=}")")
    else
        options+=("$1")
    fi
    shift
done
if ((!$#)); then
    echo "Emulated sensors on /dev/hidraw*; tarvik, slantra, logwell and quavern are on PATH." >&2
    echo "Leave the shell to end them." >&2
    set -- "${SHELL:-/bin/bash}"
fi
exec "$bin/tests/emulated_hidraw/emulated-hidraw" "${options[@]}" -- "$@"
