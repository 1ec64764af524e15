# Build helpers shared by every folder.
#
# zorv_library(<target> FOLDERS <dir>... [GUI] [LINKS <lib>...])
#   One static library from every .cpp/.h/.qrc below the given folders (globbed, so new
#   units need no CMake edit). A folder's `gui/` subfolders are left out unless GUI
#   is given: the GUI-free engine target never sees Qt Widgets. `plugins/`
#   subfolders are always left out: they build as run-time modules of their own.
# zorv_gui_library(<target> FOLDERS <dir>... [LINKS <lib>...])
#   The widgets half: only the sources under `gui/` subfolders of the folders.
#
# A target sees only the folders of what it links: each folder of src/ is its own
# include root (build/camadas/<folder>/<folder> is a link to src/<folder>), handed
# on through the link, so "#include \"shell/...\"" from the model does not compile.
# The layer check (cmake/camadas.py, a CTest test) holds the README's table.

# --- precompiled headers: one for the GUI-free libraries, one for the widgets
# libraries, one for the test programs (built without optimisation). Every other
# target takes one of them whole (REUSE_FROM), so each is compiled once.
set(ZORV_PCH_HEADERS <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QDate> <QtCore/QDateTime> <QtCore/QObject> <QtCore/QVariant>
    <vector> <string> <memory> <functional> <cstdint> <optional> <map> <algorithm>)
set(ZORV_PCH_GUI_HEADERS ${ZORV_PCH_HEADERS} <QtGui/QPainter> <QtGui/QColor> <QtGui/QFont>
    <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
    <QtWidgets/QPushButton> <QtWidgets/QFrame> <QtWidgets/QLayout> <QtWidgets/QApplication>)
set(ZORV_PCH_TEST_HEADERS ${ZORV_PCH_GUI_HEADERS} <QtTest/QTest> <QtCore/QTemporaryDir>
    <gtest/gtest.h> <gmock/gmock.h>)
# Test code: no optimisation and line tables only (-g1): a failing case names
# its file and line, a crash gives a backtrace with lines, and nobody steps
# through a test's variables often enough to pay full debug information in
# every build.
set(ZORV_TEST_COMPILE_OPTIONS -O0 -g1)
# Every test program sees the same Qt modules, so that their QT_*_LIB macros,
# which Qt Test's headers read, match those of the tests' precompiled header.
set(ZORV_TEST_QT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network)

# Qt Test without its usage requirements: they define QT_TESTCASE_BUILDDIR as
# each test folder's absolute path, which no precompiled header or cache entry
# could then share (the tests do not use QFINDTESTDATA, which reads it).
if(NOT TARGET zorv_qttest)
  add_library(zorv_qttest INTERFACE)
  target_link_libraries(zorv_qttest INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Widgets)
  target_include_directories(zorv_qttest INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(zorv_qttest INTERFACE QT_TESTLIB_LIB)
endif()

# The compiler cache keys a compilation that uses a precompiled header by the
# header's ".sum" file beside it (pch_external_checksum) instead of its bytes,
# which embed the checkout's folder: the sum names what the header is made of,
# so another checkout of the same sources hits the cache.
function(_zorv_pch_sum target)
  get_target_property(headers ${target} PRECOMPILE_HEADERS)
  get_target_property(options ${target} COMPILE_OPTIONS)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(sum "${headers}|${options}|${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}|"
          "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}|Qt ${Qt6_VERSION}|GTest ${GTest_VERSION}")
  # The packages' own files say when a header of theirs changed.
  foreach(stamp /var/lib/dpkg/info/qt6-base-dev:amd64.md5sums /var/lib/dpkg/info/libgtest-dev:amd64.md5sums
                /var/lib/dpkg/info/libgmock-dev:amd64.md5sums /var/lib/dpkg/info/libstdc++-12-dev:amd64.md5sums)
    if(EXISTS ${stamp})
      file(MD5 ${stamp} md5)
      string(APPEND sum "|${md5}")
    endif()
  endforeach()
  # The options carry the checkout's folder (the prefix map): the sum may not.
  string(REPLACE "${CMAKE_SOURCE_DIR}" "" sum "${sum}")
  string(MD5 sum "${sum}")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir)
  file(MAKE_DIRECTORY ${dir})
  file(CONFIGURE OUTPUT ${dir}/cmake_pch.hxx.gch.sum CONTENT "${sum}\n")
endfunction()

function(_zorv_pch target)
  cmake_parse_arguments(P "" "" "HEADERS;LINKS;OPTIONS" ${ARGN})
  set(src ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// the precompiled header's own unit\n")
  add_library(${target} STATIC ${src})
  target_link_libraries(${target} PUBLIC ${P_LINKS})
  target_compile_options(${target} PRIVATE ${P_OPTIONS})
  target_precompile_headers(${target} PRIVATE ${P_HEADERS})
  _zorv_pch_sum(${target})
endfunction()

function(zorv_precompiled_headers)
  _zorv_pch(zorv_pch_core HEADERS ${ZORV_PCH_HEADERS} LINKS Qt6::Core)
  _zorv_pch(zorv_pch_gui HEADERS ${ZORV_PCH_GUI_HEADERS}
    LINKS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
  if(ZORV_BUILD_TESTS)
    _zorv_pch(zorv_pch_tests HEADERS ${ZORV_PCH_TEST_HEADERS} OPTIONS ${ZORV_TEST_COMPILE_OPTIONS}
      LINKS ${ZORV_TEST_QT} zorv_qttest GTest::gtest GTest::gmock)
  endif()
endfunction()

# --- unity builds: a target's units compiled a few at a time in one unit each,
# so that the headers they share (Qt's, the folder's own) are read and their
# templates made once per batch. ZORV_UNITY_BATCH sets the batch size (0: no
# unity build). cmake/unity_clashes.py packs the units into batches so that no
# two units of a batch define the same file-local name and no unit sees a
# namespace another one opened; the units of ZORV_UNITY_ALONE (paths from the
# checkout), whose clashes the scan does not see, are built on their own.
set(ZORV_UNITY_BATCH 16 CACHE STRING "Units per unity batch (0: no unity build)")
# test_suite.cpp: two controlsuite headers define TuxFormPosition each.
set(ZORV_UNITY_ALONE tests/controlsuite/test_suite.cpp)
function(zorv_unity target srcs)
  if(NOT ZORV_UNITY_BATCH GREATER 0)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  foreach(f IN LISTS ZORV_UNITY_ALONE)
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${f})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unity_clashes.py
                          ${ZORV_UNITY_BATCH} ${srcs}
    OUTPUT_VARIABLE batches OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" batches "${batches}")
  foreach(line IN LISTS batches)
    string(REPLACE "\t" ";" line "${line}")
    list(GET line 0 batch)
    list(GET line 1 unit)
    set_source_files_properties(${unit} PROPERTIES UNITY_GROUP ${batch})
  endforeach()
endfunction()

# --- include roots per folder
function(zorv_include_root target folder)
  string(REPLACE "/" "_" name "${folder}")
  set(root ${CMAKE_BINARY_DIR}/camadas/${name})
  get_filename_component(leaf ${folder} NAME)
  get_filename_component(parent ${folder} DIRECTORY)
  if(parent)
    set(link ${root}/${parent}/${leaf})
  else()
    set(link ${root}/${leaf})
  endif()
  if(NOT IS_SYMLINK ${link})
    get_filename_component(linkdir ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${linkdir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

function(_zorv_sources out gui_mode)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc)
    foreach(f IN LISTS found)
      string(FIND "${f}" "/plugins/" plugin)
      if(NOT plugin EQUAL -1)
        continue()
      endif()
      string(FIND "${f}" "/gui/" pos)
      if(gui_mode STREQUAL "ALL")
        list(APPEND files ${f})
      elseif(gui_mode STREQUAL "ONLY" AND NOT pos EQUAL -1)
        list(APPEND files ${f})
      elseif(gui_mode STREQUAL "NONE" AND pos EQUAL -1)
        list(APPEND files ${f})
      endif()
    endforeach()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(_zorv_add_library target srcs gui folders links)
  if(NOT srcs)
    # A folder without units yet: an empty unit, no precompiled header for nothing.
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp CONTENT "// no units yet\n")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  zorv_unity(${target} "${srcs}")
  foreach(folder IN LISTS folders)
    zorv_include_root(${target} ${folder})
  endforeach()
  target_link_libraries(${target} PUBLIC Qt6::Core ${links})
  if(gui)
    target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::PrintSupport)
    target_precompile_headers(${target} REUSE_FROM zorv_pch_gui)
  else()
    target_precompile_headers(${target} REUSE_FROM zorv_pch_core)
  endif()
endfunction()

function(zorv_library target)
  cmake_parse_arguments(Z "GUI" "" "FOLDERS;LINKS" ${ARGN})
  if(Z_GUI)
    _zorv_sources(srcs ALL ${Z_FOLDERS})
  else()
    _zorv_sources(srcs NONE ${Z_FOLDERS})
  endif()
  _zorv_add_library(${target} "${srcs}" "${Z_GUI}" "${Z_FOLDERS}" "${Z_LINKS}")
endfunction()

function(zorv_gui_library target)
  cmake_parse_arguments(Z "" "" "FOLDERS;LINKS" ${ARGN})
  _zorv_sources(srcs ONLY ${Z_FOLDERS})
  _zorv_add_library(${target} "${srcs}" ON "${Z_FOLDERS}" "${Z_LINKS}")
endfunction()

# zorv_tests(<label> LINKS <lib>... [AUTOUIC <src folder>...] [SERIAL] [POR_CASO]
#            [PROCESSADORES <n>] [PARTES <Suite>=<n>...])
#   Every tests/<label>/test_*.cpp goes into one GoogleTest program, test_<label>,
#   with the shared helpers of tests/support. CTest runs each suite of it in one
#   process, as the test <label>.<Suite> carrying <label>; a suite named in
#   PARTES runs in n processes, its cases dealt out among them (one case each
#   when n is at least its number of cases, and for every suite with POR_CASO).
#   cmake/ZorvCasos.cmake makes the tests and tells how to run one case. SERIAL:
#   each test runs with no other beside it. PROCESSADORES: CTest counts each
#   test as n of its parallel slots and starts it first (a long test that
#   starts last holds the whole run up). AUTOUIC names the source folders
#   whose forms the tests reach through their generated ui_*.h headers.
function(zorv_tests label)
  cmake_parse_arguments(Z "SERIAL;POR_CASO" "PROCESSADORES" "LINKS;AUTOUIC;PARTES" ${ARGN})
  if(Z_POR_CASO)
    set(Z_PARTES "*")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(exe test_${label})
  add_executable(${exe} ${srcs})
  zorv_unity(${exe} "${srcs}")
  target_link_libraries(${exe} PRIVATE zorv_testsupport ${Z_LINKS})
  target_compile_options(${exe} PRIVATE ${ZORV_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${exe} REUSE_FROM zorv_pch_tests)
  if(Z_AUTOUIC)
    list(TRANSFORM Z_AUTOUIC PREPEND ${CMAKE_SOURCE_DIR}/src/)
    set_target_properties(${exe} PROPERTIES AUTOUIC_SEARCH_PATHS "${Z_AUTOUIC}")
  endif()
  # Tests may copy the databases the build makes: build them first.
  if(TARGET zorv_databases)
    add_dependencies(${exe} zorv_databases)
  endif()
  # Listed when CTest runs, not at build time: building stays free of test runs.
  set(inclusao ${CMAKE_CURRENT_BINARY_DIR}/${exe}_ctest.cmake)
  file(GENERATE OUTPUT ${inclusao} CONTENT
"set(ZORV_PROGRAMA [==[$<TARGET_FILE:${exe}>]==])
set(ZORV_ROTULO [==[${label}]==])
set(ZORV_CASOS [==[${CMAKE_CURRENT_BINARY_DIR}/${exe}_casos.txt]==])
set(ZORV_PASTA [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(ZORV_AMBIENTE [==[QT_QPA_PLATFORM=offscreen;ZORV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZORV_BUILD_DIR=${CMAKE_BINARY_DIR}]==])
set(ZORV_PARTES [==[${Z_PARTES}]==])
set(ZORV_SERIAL [==[${Z_SERIAL}]==])
set(ZORV_PROCESSADORES [==[${Z_PROCESSADORES}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/ZorvCasos.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${inclusao})
endfunction()
