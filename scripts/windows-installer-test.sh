#!/usr/bin/env bash
# The Windows installer under Wine (run it under xvfb-run): installs silently for the current
# user into a Wine prefix of its own, starts the installed quavern.exe with --simulate and closes
# its window, then uninstalls silently and checks that nothing of it is left: the programs'
# folder, the Start-menu entries and the uninstall entry in the registry.
#   scripts/windows-installer-test.sh INSTALLER
set -euo pipefail
installer=$(realpath "$1")
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(dirname "$(realpath "$wine")")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
export WINEPREFIX
WINEPREFIX=$(mktemp -d)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

user_folder=$WINEPREFIX/drive_c/users/$(whoami)
installed=$user_folder/AppData/Local/Programs/Tarvik
menu=$user_folder/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Tarvik
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvik'

echo "== install for the current user, silently"
"$wine" "$installer" /S /CurrentUser
"$wineserver" -w
for file in logwell.exe slantra.exe quavern.exe tarvik.exe Qt6Widgets.dll platforms/qwindows.dll \
    uninstall.exe LICENSE.txt licenses/Qt/LGPL-3.0-only.txt; do
    [[ -f $installed/$file ]] || { echo "not installed: $file" >&2; exit 1; }
done
for entry in Logwell Slantra Quavern; do
    [[ -f $menu/$entry.lnk ]] || { echo "no Start-menu entry $entry" >&2; exit 1; }
done
"$wine" reg query "$uninstall_key" /v UninstallString >/dev/null

echo "== the installed quavern.exe starts and ends with its window"
"$wine" "$installed/quavern.exe" --simulate &
running=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quavern' | head -1)
sleep 2
"$wine" taskkill /im quavern.exe >/dev/null 2>&1
status=0
wait "$running" || status=$?
((status == 0)) || { echo "quavern.exe ($window) ended with status $status" >&2; exit 1; }

echo "== uninstall silently"
"$wine" "$installed/uninstall.exe" /S /CurrentUser
# The uninstaller runs on from a copy of itself, so that it can remove itself.
"$wineserver" -w
left=$(find "$installed" "$menu" 2>/dev/null || true)
if [[ -n $left ]]; then
    echo "left after uninstalling:" >&2
    echo "$left" >&2
    exit 1
fi
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then
    echo "the uninstall entry is left in the registry" >&2
    exit 1
fi
echo "   nothing left"
