# Shared by run.sh and test.sh: install what is missing, then configure and build.
# shellcheck shell=bash
set -euo pipefail

ZORV_PACKAGES=(qt6-base-dev libgl1-mesa-dev firebird3.0-server-core libfbclient2 firebird-dev
  firebird3.0-utils libzip-dev zlib1g-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  libxcb1-dev poppler-utils cups printer-driver-cups-pdf xvfb xauth openbox xdotool x11-utils imagemagick stress-ng fonts-liberation2 qt6-translations-l10n ccache mold ninja-build python3 cmake g++ pkg-config)

zorv_install_missing() {
  local missing=()
  for p in "${ZORV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    # Unpacking without a disk sync per file: on a new machine the install
    # is a few hundred packages, and an interrupted one is simply run again.
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      -o Dpkg::Options::=--force-unsafe-io "${missing[@]}"
  fi
}

zorv_build() {
  local build_dir=${ZORV_BUILD_DIR:-build}
  # One cache for every checkout of the user's (CMakeLists.txt sets up the rest).
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
  # Where the cache does not exist yet (a new machine, a new user) every
  # compilation would miss, and a miss costs more than no cache at all (a
  # sixth of a whole build here): that first build goes without it and makes
  # the folder, so that the builds after it fill the cache and then hit it.
  if [ ! -d "$CCACHE_DIR" ]; then
    export CCACHE_DISABLE=1
    mkdir -p "$CCACHE_DIR"
  fi
  # Ninja for a new build folder: it keeps every core busy to the end, where
  # make's recursion leaves them idle between folders. A folder configured
  # before keeps the generator it has (CMake refuses to change it).
  local generator=()
  [ -f "$build_dir/CMakeCache.txt" ] || generator=(-G Ninja)
  cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$build_dir" --parallel "$(nproc)"
}
