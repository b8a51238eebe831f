# shellcheck shell=bash
# Sourced by the Windows scripts: `wine` and `wineserver`, the commands of Debian's 64-bit Wine,
# and Wine quiet, without the .NET and browser installers it would offer in a new prefix.
# WINEPREFIX is each script's own.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(dirname "$(realpath "$wine")")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
