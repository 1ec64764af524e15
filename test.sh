#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
cd "$(dirname "$0")"
source ./scripts_common.sh
zorv_install_missing
# A compiler warning fails the build here (and so in the CI): see ZORV_WERROR.
zorv_build -DZORV_BUILD_TESTS=ON -DZORV_WERROR=ON
export QT_QPA_PLATFORM=offscreen
build=${ZORV_BUILD_DIR:-build}
exec ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
