#!/bin/sh
# Runs a validator on a file: run_validator.sh TOOL [ARGUMENTS...] FILE. Exits with 77, which
# CTest counts as skipped, when TOOL is not installed.
if ! command -v "$1" >/dev/null 2>&1; then
    echo "$1 is not installed: skipped" >&2
    exit 77
fi
exec "$@"
