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
# machine, and one cut short proves nothing of its last round);
# ZORV_EMBARALHADO_PARTES=<n> splits each program's cases into n parts run
# side by side (every n-th case of its list), each part shuffled on its own: the
# long programs end sooner, at the price of orders that mix two parts. Each
# program's output goes to <build>/Testing/embaralhado/<label>.log (with
# parts, <label>.<part>.log); the summary names
# the seed of each round of each program (GoogleTest gives each round after
# the first the next seed). Fails when a program failed.
set -uo pipefail
cd "$(dirname "$0")/.."
fonte=$PWD
build=$(cd "${ZORV_BUILD_DIR:-build}" && pwd) || exit 2
jobs=${ZORV_EMBARALHADO_JOBS:-$(( ($(nproc) + 1) / 2 ))}
semente=${ZORV_SEMENTE:-0}
limite=${ZORV_EMBARALHADO_LIMITE:-10800}
partes=${ZORV_EMBARALHADO_PARTES:-1}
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
  local rotulo=${1%%:*} parte=${1#*:} inicio fim rc log nome
  local pasta=$build/tests/$rotulo
  nome=$rotulo
  [ "$partes" -gt 1 ] && nome=$rotulo.$parte
  log=$saida/$nome.log
  if [ ! -x "$pasta/test_$rotulo" ]; then
    echo "FAILED  $nome  not built ($pasta/test_$rotulo)"
    return 1
  fi
  # A part is every n-th case of the program's list, named in a filter: the
  # shard variables would reach the children some cases start (a case run
  # again in a child to be killed), which would then run no case.
  local filtro=()
  if [ "$partes" -gt 1 ]; then
    filtro=("--gtest_filter=$(cd "$pasta" && QT_QPA_PLATFORM=offscreen "./test_$rotulo" --gtest_list_tests |
      awk -v n="$partes" -v p="$parte" '/^[^ ]/ {s = $1; next} {sub(/^ +/, ""); sub(/ .*/, ""); if (i++ % n == p) {printf "%s%s%s", sep, s, $0; sep = ":"}}')")
  fi
  inicio=$(date +%s)
  (cd "$pasta" && env QT_QPA_PLATFORM=offscreen ZORV_SOURCE_DIR="$fonte" ZORV_BUILD_DIR="$build" \
    timeout -k 60 "$limite" "./test_$rotulo" "${filtro[@]}" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed="$semente" \
    >"$log" 2>&1)
  rc=$?
  fim=$(date +%s)
  local seed
  seed=$(grep -o "with a seed of [0-9]*" "$log" | grep -o "[0-9]*$" | paste -sd, -)
  if [ "$rc" -eq 0 ]; then
    echo "passed  $nome  seeds $seed  $((fim - inicio)) s"
  else
    local porque="exit $rc"
    [ "$rc" -eq 124 ] && porque="ended after $limite s"
    echo "FAILED  $nome  seeds $seed  $((fim - inicio)) s  ($porque; $log)"
    grep "^\[  FAILED  \]" "$log" | sort -u | sed 's/^/        /'
  fi
  return "$rc"
}
export -f roda
export build fonte saida semente limite partes

for r in "${rotulos[@]}"; do
  for ((i = 0; i < partes; i++)); do echo "$r:$i"; done
done | xargs -P "$jobs" -I{} bash -c 'roda "$@"' _ {}
