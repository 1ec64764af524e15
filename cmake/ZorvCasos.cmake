# Read by CTest (through each test folder's TEST_INCLUDE_FILES, see zorv_tests in
# Zorv.cmake) every time it lists the tests: the cases of one GoogleTest program
# become CTest tests.
#
# Each suite of the program is one CTest test, <label>.<Suite>, which runs
# every case of the suite in one process (--gtest_filter=<Suite>.*): starting a
# test process, its Qt and its database engine cost more than most cases, and
# the test main gives every case a folder of its own (HOME, TMPDIR, ...) so that
# no case sees what another left. The suites of ZORV_SUITES_POR_CASO keep one
# process per case, <label>.<Suite>.<Case>; with ZORV_CASO_A_CASO set in the
# environment every case is a test of its own, so that
#     ZORV_CASO_A_CASO=1 ctest -R 'shell.DialogosTest.NewDialog'
# runs one case.
#
# Set by the including file: ZORV_PROGRAMA (the test program), ZORV_ROTULO (its
# label and the name prefix), ZORV_CASOS (the case list kept beside it),
# ZORV_PASTA (working folder), ZORV_AMBIENTE (environment of every test),
# ZORV_SUITES_POR_CASO ("*": every suite).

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

file(STRINGS "${ZORV_CASOS}" _casos)
set(_feitas "")
foreach(_caso IN LISTS _casos)
  string(FIND "${_caso}" "." _ponto)
  string(SUBSTRING "${_caso}" 0 ${_ponto} _suite)
  # (list(FIND) rather than IN_LIST: CTest reads this without a policy version.)
  list(FIND ZORV_SUITES_POR_CASO "${_suite}" _sozinha)
  list(FIND _feitas "${_suite}" _feita)
  if(DEFINED ENV{ZORV_CASO_A_CASO} OR ZORV_SUITES_POR_CASO STREQUAL "*" OR NOT _sozinha EQUAL -1)
    set(_nome "${ZORV_ROTULO}.${_caso}")
    set(_filtro "${_caso}")
    # A case that skips itself (one run only as a child of another) is shown so.
    set(_pula "\\[  SKIPPED \\]")
  elseif(NOT _feita EQUAL -1)
    continue()
  else()
    list(APPEND _feitas "${_suite}")
    set(_nome "${ZORV_ROTULO}.${_suite}")
    set(_filtro "${_suite}.*")
    # A suite whose every case skips itself.
    set(_pula "\\[  PASSED  \\] 0 tests")
  endif()
  add_test("${_nome}" "${ZORV_PROGRAMA}" "--gtest_filter=${_filtro}")
  set_tests_properties("${_nome}" PROPERTIES
    WORKING_DIRECTORY "${ZORV_PASTA}"
    LABELS "${ZORV_ROTULO}"
    ENVIRONMENT "${ZORV_AMBIENTE}"
    SKIP_REGULAR_EXPRESSION "${_pula}")
endforeach()
