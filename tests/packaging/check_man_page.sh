#!/bin/sh
# Formats a manual page as man does and fails on any warning groff gives about it. Exits with
# 77, which CTest counts as skipped, when man is not installed.
if ! command -v man >/dev/null 2>&1; then
    echo "man is not installed: skipped" >&2
    exit 77
fi
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings" >&2
    exit 1
fi
