#!/usr/bin/env bash
# Points the program at the local reception the build makes (the stand-in of
# the transmission library, KORDAN21.so in <build>/bin/plugins): writes the
# section "Quorvex" of "quorvex.ini" in the program folder, where the program
# reads it. The program folder is the one the program uses: $ZORV_HOME when
# set, else the executable's folder when it is writable, else
# $XDG_DATA_HOME/Zorv2014 (~/.local/share/Zorv2014). The other sections of a
# file already there (the reception's switches, "Recepcao") are kept.
#
#   ./recepcao_local.sh                     # the program folder as above
#   ZORV_HOME=~/zorv ./recepcao_local.sh    # a program folder of its own
set -euo pipefail
cd "$(dirname "$0")"
build=${ZORV_BUILD_DIR:-build}
if [ ! -f "$build/bin/plugins/KORDAN21.so" ]; then
  echo "No $build/bin/plugins/KORDAN21.so: build the program first (./run.sh, or cmake --build $build)." >&2
  exit 1
fi
plugins=$(cd "$build/bin/plugins" && pwd)
if [ -n "${ZORV_HOME:-}" ]; then
  pasta=$ZORV_HOME
elif [ -w "$build/bin" ]; then
  pasta=$(cd "$build/bin" && pwd)
else
  pasta=${XDG_DATA_HOME:-$HOME/.local/share}/Zorv2014
fi
mkdir -p "$pasta"
# An existing file is found without regard to case, as the program finds it.
ini=$(find "$pasta" -maxdepth 1 -type f -iname quorvex.ini -print -quit)
ini=${ini:-$pasta/quorvex.ini}
novo=$(mktemp)
printf '[Quorvex]\r\nVersao=201401\r\nPath=%s\r\n' "$plugins" >"$novo"
if [ -f "$ini" ]; then
  # Every section but "Quorvex", as it was.
  awk '/^\[/ { fora = tolower($0) ~ /^\[quorvex\]/ } !fora' "$ini" >>"$novo"
fi
mv "$novo" "$ini"
chmod 644 "$ini"
echo "$ini -> $plugins"
