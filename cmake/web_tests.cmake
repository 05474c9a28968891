# SPDX-License-Identifier: Zlib
# The test programs for wasm, run by node (scripts/web_unit.sh): the same sources as the
# native ones in cmake/tests.cmake, read from there so the two lists cannot drift, with
# GoogleTest built from Debian's sources. Each program sees the machine's fonts, their
# configuration and this tree through node's file system (tests/web/node_files.js); the
# rest of its file system is in memory, so what a test writes under /tmp goes with it.
set(KO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
if(NOT EXISTS ${KO_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "KO_GTEST_SOURCE: no GoogleTest sources in ${KO_GTEST_SOURCE} "
                      "(install Debian's googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)  # node runs the program on one thread
add_subdirectory(${KO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The folders node lends the program, at the same paths: the fonts and fontconfig's files,
# and this tree (the test data; the build folder inside it).
set(KO_NODE_TREES /etc/fonts /usr/share/fonts ${PROJECT_SOURCE_DIR})
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${CMAKE_BINARY_DIR} _ko_build_inside)
if(NOT _ko_build_inside)
  list(APPEND KO_NODE_TREES ${CMAKE_BINARY_DIR})
endif()
list(JOIN KO_NODE_TREES "\",\"" _ko_trees)
file(WRITE ${CMAKE_BINARY_DIR}/node_trees.js
  "var koNodeTrees = [\"${_ko_trees}\"];\nvar koStartFolder = \"${CMAKE_BINARY_DIR}\";\n")

# Left out: the pack tool's tests that read and write PNG files through its libpng code and
# its Tiled reader, neither of which has a wasm build.
set(KO_WEB_TEST_LEFT_OUT tests/tools/kopack_map_test.cpp tests/tools/kopack_png_test.cpp
    tests/tools/packaging_test.cpp tests/tools/tiled_test.cpp)

file(READ ${PROJECT_SOURCE_DIR}/cmake/tests.cmake _ko_native_tests)
string(REGEX MATCHALL "ko_test_program\\((test_[a-z]+)[^)]*\\)" _ko_programs
       "${_ko_native_tests}")
set(KO_WEB_TEST_PROGRAMS "")
set(_ko_pch_owner "")
foreach(_ko_call ${_ko_programs})
  string(REGEX REPLACE "^ko_test_program\\(|\\)$" "" _ko_call "${_ko_call}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" _ko_args "${_ko_call}")
  list(POP_FRONT _ko_args _ko_name)
  list(REMOVE_ITEM _ko_args ${KO_WEB_TEST_LEFT_OUT})
  list(TRANSFORM _ko_args PREPEND ${PROJECT_SOURCE_DIR}/)
  add_executable(${_ko_name} ${_ko_args} tests/support/fresh_state.cpp tests/web/node_main.cpp)
  target_link_libraries(${_ko_name} PRIVATE belmoko_game ko gtest PkgConfig::SDL2)
  target_include_directories(${_ko_name} PRIVATE tests)
  target_compile_definitions(${_ko_name} PRIVATE
    KO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    KO_BUILD_DIR="${CMAKE_BINARY_DIR}" KO_VERSION="${PROJECT_VERSION}")
  target_link_options(${_ko_name} PRIVATE -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
    -sEXIT_RUNTIME=1 -lnodefs.js -L${KO_WEB_PREFIX}/lib -lexpat
    "SHELL:--pre-js ${CMAKE_BINARY_DIR}/node_trees.js"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tests/web/node_files.js")
  # GoogleTest's header precompiled once, as natively. The link optimises lightly: most of
  # its time goes to ASYNCIFY's rewrite, and the code itself is compiled as the pages' is.
  if(_ko_pch_owner)
    target_precompile_headers(${_ko_name} REUSE_FROM ${_ko_pch_owner})
  else()
    target_precompile_headers(${_ko_name} PRIVATE <gtest/gtest.h>)
    set(_ko_pch_owner ${_ko_name})
  endif()
  target_link_options(${_ko_name} PRIVATE -O1)
  set_property(TARGET ${_ko_name} APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/tests/web/node_files.js)
  list(APPEND KO_WEB_TEST_PROGRAMS ${_ko_name})
endforeach()
add_custom_target(web_tests DEPENDS ${KO_WEB_TEST_PROGRAMS})
