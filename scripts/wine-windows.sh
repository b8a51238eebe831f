# Sourced, after wine-environment.sh, by the Windows scripts that run window programs under Wine
# on an X display: waiting for a program's window and closing it as the title bar's close button
# does. Every failure says what failed and shows what the program wrote; none ends the calling
# script silently.
# shellcheck shell=bash disable=SC2154 # wine comes from wine-environment.sh

# await_window TITLE PROGRAM ERRORS: sets `window` to the first visible window whose name begins
# with TITLE, waiting up to 60 s; without one, tells it with PROGRAM's standard error (ERRORS).
await_window() {
    local title=$1 program=$2 errors=$3 found
    # All matches go to the variable: a reader that stopped at the first could break xdotool's pipe.
    found=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title") || found=
    if [[ -z $found ]]; then
        echo "$program.exe showed no window \"$title\" within 60 s" >&2
        cat "$errors" >&2
        exit 1
    fi
    # shellcheck disable=SC2034 # the caller's
    window=${found%%$'\n'*}
}

# close_window PROGRAM PID ERRORS: sends the close message to PROGRAM's windows (WM_CLOSE, never a
# kill) and checks that process PID ended within 30 s with status 0.
close_window() {
    local program=$1 pid=$2 errors=$3 status=0 told
    told=$("$wine" taskkill /im "$program.exe" 2>&1) || true
    if ! timeout 30 tail --pid="$pid" -f /dev/null; then
        echo "$program.exe had not ended 30 s after its window was closed; taskkill said: $told" >&2
        cat "$errors" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    wait "$pid" || status=$?
    if ((status != 0)); then
        echo "$program.exe ended with status $status; taskkill said: $told" >&2
        cat "$errors" >&2
        exit 1
    fi
}
