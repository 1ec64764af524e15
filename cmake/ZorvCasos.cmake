# Read by CTest (through each test folder's TEST_INCLUDE_FILES, see zorv_tests in
# Zorv.cmake) every time it lists the tests: the cases of one GoogleTest program
# become CTest tests.
#
# Each suite of the program is one CTest test, <label>.<Suite>, which runs
# every case of the suite in one process (--gtest_filter=<Suite>.*): starting a
# test process, its Qt and its database engine cost more than most cases, and
# the test main gives every case a folder of its own (HOME, TMPDIR, ...) so that
# no case sees what another left. When a case fails, the test's output ends
# with GoogleTest's list of the failed cases.
#
# A suite named in ZORV_PARTES as <Suite>=<n> runs in n processes instead, the
# tests <label>.<Suite>.parte<k>de<n>, its cases dealt out in turn, so that a
# long suite does not hold the whole run up on one core; with n at least its
# number of cases (and for every suite when ZORV_PARTES is "*") each case is a
# test of its own, <label>.<Suite>.<Case>. With ZORV_CASO_A_CASO set in the
# environment every case is a test of its own, so that
#     ZORV_CASO_A_CASO=1 ctest -R 'shell.DialogosTest.NewDialog'
# runs one case.
#
# CTest starts the costliest tests first: those it timed on an earlier run by
# that time, the others (a fresh build) by their number of cases.
#
# Set by the including file: ZORV_PROGRAMA (the test program), ZORV_ROTULO (its
# label and the name prefix), ZORV_CASOS (the case list kept beside it),
# ZORV_PASTA (working folder), ZORV_AMBIENTE (environment of every test),
# ZORV_PARTES, ZORV_SERIAL (true: each test runs with no other beside it),
# ZORV_PROCESSADORES (the parallel slots a test takes; such tests start first).

if(NOT EXISTS "${ZORV_PROGRAMA}")
  add_test("${ZORV_ROTULO}_NOT_BUILT" "${ZORV_ROTULO}_NOT_BUILT")
  return()
endif()

# The case list, read from the program again only when the program changed.
if(NOT EXISTS "${ZORV_CASOS}" OR "${ZORV_PROGRAMA}" IS_NEWER_THAN "${ZORV_CASOS}")
  execute_process(COMMAND "${ZORV_PROGRAMA}" --gtest_list_tests
    WORKING_DIRECTORY "${ZORV_PASTA}" TIMEOUT 60
    OUTPUT_VARIABLE _saida ERROR_VARIABLE _erro RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${ZORV_PROGRAMA} --gtest_list_tests failed (${_rc}):\n${_saida}\n${_erro}")
  endif()
  string(REPLACE ";" "\\;" _saida "${_saida}")
  string(REPLACE "\n" ";" _linhas "${_saida}")
  set(_lista "")
  set(_suite "")
  foreach(_linha IN LISTS _linhas)
    # A parameter's value follows the name after "  # ".
    string(REGEX REPLACE " +#.*$" "" _linha "${_linha}")
    if(_linha MATCHES "^  ([^ ]+)$")
      string(APPEND _lista "${_suite}.${CMAKE_MATCH_1}\n")
    elseif(_linha MATCHES "^([^ ]+)\\.$")
      set(_suite "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${ZORV_CASOS}" "${_lista}")
endif()

# One test: its name, its GoogleTest filter and the number of its cases. The
# test main ends with 77 when every case it ran skipped itself (real-window
# cases without an X server).
macro(_zorv_teste _nome _filtro _quantos)
  add_test("${_nome}" "${ZORV_PROGRAMA}" "--gtest_filter=${_filtro}")
  set_tests_properties("${_nome}" PROPERTIES
    WORKING_DIRECTORY "${ZORV_PASTA}"
    LABELS "${ZORV_ROTULO}"
    ENVIRONMENT "${ZORV_AMBIENTE}"
    SKIP_RETURN_CODE 77
    COST ${_quantos})
  if(ZORV_SERIAL)
    set_tests_properties("${_nome}" PROPERTIES RUN_SERIAL ON)
  endif()
  if(ZORV_PROCESSADORES)
    set_tests_properties("${_nome}" PROPERTIES PROCESSORS ${ZORV_PROCESSADORES} COST 100000)
  endif()
  # A case GoogleTest keeps out of its runs (DISABLED_) would pass having run
  # nothing: CTest lists it as disabled.
  if("${_nome}" MATCHES "\\.DISABLED_")
    set_tests_properties("${_nome}" PROPERTIES DISABLED ON)
  endif()
endmacro()

# The cases of each suite, in the program's order. A case whose suite or own
# name ends in "Filho" is where a child process that another case starts
# begins (it skips itself when run on its own): it is no test of its own, and
# the filter of its suite leaves it out, so that a run's summary lists only
# the tests that test something.
file(STRINGS "${ZORV_CASOS}" _casos)
set(_suites "")
set(_vistas "")
foreach(_caso IN LISTS _casos)
  string(FIND "${_caso}" "." _ponto)
  string(SUBSTRING "${_caso}" 0 ${_ponto} _suite)
  string(MAKE_C_IDENTIFIER "${_suite}" _id)
  list(FIND _vistas "${_id}" _vista)
  if(_vista EQUAL -1)
    list(APPEND _vistas "${_id}")
    set(_filhos_${_id} "")
  endif()
  if(_caso MATCHES "^[^.]*Filho\\.|\\.[^./]*Filho(/[0-9]+)?$")
    list(APPEND _filhos_${_id} "${_caso}")
    continue()
  endif()
  list(FIND _suites "${_suite}" _vista)
  if(_vista EQUAL -1)
    list(APPEND _suites "${_suite}")
    set(_casos_${_id} "")
  endif()
  list(APPEND _casos_${_id} "${_caso}")
endforeach()

foreach(_suite IN LISTS _suites)
  string(MAKE_C_IDENTIFIER "${_suite}" _id)
  list(LENGTH _casos_${_id} _quantos)
  set(_partes 1)
  foreach(_par IN LISTS ZORV_PARTES)
    if(_par MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL _suite)
      set(_partes ${CMAKE_MATCH_2})
    endif()
  endforeach()
  if(DEFINED ENV{ZORV_CASO_A_CASO} OR ZORV_PARTES STREQUAL "*" OR (_partes GREATER 1 AND NOT _partes LESS _quantos))
    foreach(_caso IN LISTS _casos_${_id})
      _zorv_teste("${ZORV_ROTULO}.${_caso}" "${_caso}" 1)
    endforeach()
  elseif(_partes EQUAL 1)
    set(_filtro "${_suite}.*")
    if(_filhos_${_id})
      string(REPLACE ";" ":" _fora "${_filhos_${_id}}")
      string(APPEND _filtro "-${_fora}")
    endif()
    _zorv_teste("${ZORV_ROTULO}.${_suite}" "${_filtro}" ${_quantos})
  else()
    # Dealt out in turn: neighbouring cases, often alike in cost, go apart.
    foreach(_k RANGE 1 ${_partes})
      set(_filtro_${_k} "")
    endforeach()
    set(_k 1)
    foreach(_caso IN LISTS _casos_${_id})
      list(APPEND _filtro_${_k} "${_caso}")
      math(EXPR _k "${_k} % ${_partes} + 1")
    endforeach()
    foreach(_k RANGE 1 ${_partes})
      list(LENGTH _filtro_${_k} _n)
      string(REPLACE ";" ":" _filtro "${_filtro_${_k}}")
      _zorv_teste("${ZORV_ROTULO}.${_suite}.parte${_k}de${_partes}" "${_filtro}" ${_n})
    endforeach()
  endif()
endforeach()
