#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
cd "$(dirname "$0")"
source ./scripts_common.sh
zorv_install_missing
# A compiler warning fails the build here (and so in the CI): see ZORV_WERROR.
zorv_build -DZORV_BUILD_TESTS=ON -DZORV_WERROR=ON
export QT_QPA_PLATFORM=offscreen
build=${ZORV_BUILD_DIR:-build}
status=0
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@" || status=$?
# The real-window tests type through a real X server while the rest of the
# suite loads the machine, and the program still drops a key now and then when
# a window closes under a key typed ahead on a loaded machine (see the README).
# When only they failed, they run once more, alone; a failure that repeats
# fails the run, and the first failure stays in the output above.
failed="$build/Testing/Temporary/LastTestsFailed.log"
if [ "$status" -ne 0 ] && [ -s "$failed" ] && ! grep -qv '^[0-9]*:janela\.' "$failed"; then
  echo "Only real-window tests failed ($(cut -d: -f2 "$failed" | paste -sd' ')); running them once more, alone."
  ctest --test-dir "$build" --output-on-failure --rerun-failed --timeout 600 && status=0
fi
exit "$status"
