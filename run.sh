#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zorv 2014 (under xvfb-run when
# there is no display).
cd "$(dirname "$0")"
source ./scripts_common.sh
zorv_install_missing
zorv_build -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF
exe=${ZORV_BUILD_DIR:-build}/bin/zorv2014
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$@"
fi
exec "$exe" "$@"
