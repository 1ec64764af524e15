#!/usr/bin/env bash
# Every test program run whole, its cases in a random order and three times
# over (--gtest_shuffle --gtest_repeat=3), in the environment and working
# folder CTest gives it (cmake/ZorvCasos.cmake): a case that passes only after
# the cases before it, or only the first time in a process, fails here.
#
#   tests/embaralhado.sh [program label...]     e.g. tests/embaralhado.sh shell ui
#
# Without labels it runs every tests/<label>/test_<label> of the build folder
# (ZORV_BUILD_DIR, default build; built before, e.g. by ./test.sh). The
# programs run side by side, ZORV_EMBARALHADO_JOBS at a time (default: half
# the cores, each program's cases run one after another); ZORV_SEMENTE=<n>
# repeats an order (GoogleTest's seed, 0: a new one each run);
# ZORV_EMBARALHADO_LIMITE=<s> ends a program that runs longer (default three
# hours: the shell program's three rounds take most of an hour on a loaded
# machine, and one cut short proves nothing of its last round). Each program's
# output goes to <build>/Testing/embaralhado/<label>.log; the summary names
# the seed of each round of each program (GoogleTest gives each round after
# the first the next seed). Fails when a program failed.
set -uo pipefail
cd "$(dirname "$0")/.."
fonte=$PWD
build=$(cd "${ZORV_BUILD_DIR:-build}" && pwd) || exit 2
jobs=${ZORV_EMBARALHADO_JOBS:-$(( ($(nproc) + 1) / 2 ))}
semente=${ZORV_SEMENTE:-0}
limite=${ZORV_EMBARALHADO_LIMITE:-10800}
saida=$build/Testing/embaralhado
mkdir -p "$saida"

if (($#)); then
  rotulos=("$@")
else
  rotulos=()
  for p in "$build"/tests/*/test_*; do
    [ -x "$p" ] && [ -f "$p" ] && rotulos+=("$(basename "$(dirname "$p")")")
  done
fi

roda() {
  local rotulo=$1 pasta=$build/tests/$1 inicio fim rc
  if [ ! -x "$pasta/test_$rotulo" ]; then
    echo "FAILED  $rotulo  not built ($pasta/test_$rotulo)"
    return 1
  fi
  inicio=$(date +%s)
  (cd "$pasta" && env QT_QPA_PLATFORM=offscreen ZORV_SOURCE_DIR="$fonte" ZORV_BUILD_DIR="$build" \
    timeout -k 60 "$limite" "./test_$rotulo" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed="$semente" \
    >"$saida/$rotulo.log" 2>&1)
  rc=$?
  fim=$(date +%s)
  local seed
  seed=$(grep -o "with a seed of [0-9]*" "$saida/$rotulo.log" | grep -o "[0-9]*$" | paste -sd, -)
  if [ "$rc" -eq 0 ]; then
    echo "passed  $rotulo  seeds $seed  $((fim - inicio)) s"
  else
    local porque="exit $rc"
    [ "$rc" -eq 124 ] && porque="ended after $limite s"
    echo "FAILED  $rotulo  seeds $seed  $((fim - inicio)) s  ($porque; $saida/$rotulo.log)"
    grep "^\[  FAILED  \]" "$saida/$rotulo.log" | sort -u | sed 's/^/        /'
  fi
  return "$rc"
}
export -f roda
export build fonte saida semente limite

printf '%s\n' "${rotulos[@]}" | xargs -P "$jobs" -I{} bash -c 'roda "$@"' _ {}
