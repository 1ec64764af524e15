# Build helpers shared by every folder.
#
# zorv_library(<target> FOLDERS <dir>... [GUI] [LINKS <lib>...])
#   One static library from every .cpp/.h/.qrc below the given folders (globbed, so new
#   units need no CMake edit). A folder's `gui/` subfolders are left out unless GUI
#   is given: the GUI-free engine target never sees Qt Widgets. `plugins/`
#   subfolders are always left out: they build as run-time modules of their own.
# zorv_gui_library(<target> FOLDERS <dir>... [LINKS <lib>...])
#   The widgets half: only the sources under `gui/` subfolders of the folders.

set(ZORV_PCH_HEADERS <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QDate> <QtCore/QDateTime> <QtCore/QObject> <vector> <string>
    <memory> <functional> <cstdint>)
set(ZORV_PCH_GUI_HEADERS ${ZORV_PCH_HEADERS} <QtWidgets/QWidget> <QtWidgets/QDialog>
    <QtGui/QPainter>)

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

function(zorv_library target)
  cmake_parse_arguments(Z "GUI" "" "FOLDERS;LINKS" ${ARGN})
  if(Z_GUI)
    _zorv_sources(srcs ALL ${Z_FOLDERS})
  else()
    _zorv_sources(srcs NONE ${Z_FOLDERS})
  endif()
  set(pch ON)
  if(NOT srcs)
    # A folder without units yet: no precompiled header to build for nothing.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp "// no units yet\n")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    set(pch OFF)
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Core ${Z_LINKS})
  if(Z_GUI)
    target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::PrintSupport)
    if(pch)
      target_precompile_headers(${target} PRIVATE ${ZORV_PCH_GUI_HEADERS})
    endif()
  elseif(pch)
    target_precompile_headers(${target} PRIVATE ${ZORV_PCH_HEADERS})
  endif()
endfunction()

function(zorv_gui_library target)
  cmake_parse_arguments(Z "" "" "FOLDERS;LINKS" ${ARGN})
  _zorv_sources(srcs ONLY ${Z_FOLDERS})
  set(pch ON)
  if(NOT srcs)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp "// no units yet\n")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    set(pch OFF)
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::PrintSupport ${Z_LINKS})
  if(pch)
    target_precompile_headers(${target} PRIVATE ${ZORV_PCH_GUI_HEADERS})
  endif()
endfunction()

# zorv_tests(<label> LINKS <lib>...)
#   Every tests/<label>/test_*.cpp becomes one GoogleTest executable, and every
#   tst_*.cpp one QtTest executable; each is one CTest test carrying <label>.
function(zorv_tests label)
  cmake_parse_arguments(Z "" "" "LINKS" ${ARGN})
  file(GLOB gtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB qtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src IN LISTS gtests qtests)
    get_filename_component(name ${src} NAME_WE)
    set(exe ${label}_${name})
    add_executable(${exe} ${src})
    if(name MATCHES "^tst_")
      target_link_libraries(${exe} PRIVATE zorv_testsupport_qt ${Z_LINKS})
    else()
      target_link_libraries(${exe} PRIVATE zorv_testsupport_gtest ${Z_LINKS})
    endif()
    # Tests may copy the databases the build makes: build them first.
    if(TARGET zorv_databases)
      add_dependencies(${exe} zorv_databases)
    endif()
    add_test(NAME ${label}.${name} COMMAND ${exe})
    set_tests_properties(${label}.${name} PROPERTIES LABELS ${label}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZORV_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
