#!/usr/bin/env bash
# Runs a command beside N shell loops that keep a core busy each, as an ordinary loaded machine.
#   bench/with_busy_loops.sh N COMMAND [ARGUMENT...]
set -euo pipefail
count=$1
shift
loops=()
for _ in $(seq "$count"); do
    sh -c 'while :; do :; done' &
    loops+=($!)
done
trap 'kill "${loops[@]}" 2>/dev/null || true' EXIT
"$@"
