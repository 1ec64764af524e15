#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
#   ./test.sh               the suite on the normal build (./build)
#   ./test.sh --sanitize    the same suite, every label (the real-window ones
#                           too), on a tree built with AddressSanitizer and
#                           UBSan in ./build-asan beside the normal one
# Arguments after these go to ctest (e.g. -L shell, -R 'janela\.').
cd "$(dirname "$0")"
source ./scripts_common.sh
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
zorv_install_missing
export QT_QPA_PLATFORM=offscreen
if ((sanitize)); then
  build=${ZORV_BUILD_DIR:-build-asan}
  # Every object differs from the normal build's: a folder of its own.
  ZORV_BUILD_DIR=$build zorv_build -DZORV_BUILD_TESTS=ON -DZORV_WERROR=ON -DZORV_SANITIZE=ON
  # halt_on_error: undefined behaviour fails its test instead of printing a
  # line. No leak report: it lists the embedded engine's own allocations,
  # kept to the end of the process.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  # The instrumented program runs two to three times slower: the real-window
  # tests' time-outs grow with it.
  export ZORV_JANELA_FATOR=${ZORV_JANELA_FATOR:-3}
  exec ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 1800 "$@"
fi
# A compiler warning fails the build here (and so in the CI): see ZORV_WERROR.
zorv_build -DZORV_BUILD_TESTS=ON -DZORV_WERROR=ON
build=${ZORV_BUILD_DIR:-build}
exec ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
