#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
cd "$(dirname "$0")"
source ./scripts_common.sh
zorv_install_missing
zorv_build -DZORV_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${ZORV_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
