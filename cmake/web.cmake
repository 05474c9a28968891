# SPDX-License-Identifier: Zlib
# The game, kodemo and the minimal example as pages: one blocking main loop kept by ASYNCIFY,
# exceptions on (the allocation-failure paths must work as natively), and each program's files
# preloaded into the page's in-memory file system from a tree scripts/web.sh laid out
# (KO_WEB_DATA_*: game/ as the working folder, the fonts and their configuration at the paths
# they have natively).
set(KO_WEB_DATA_GAME "" CACHE PATH "The tree the game's page preloads at /")
set(KO_WEB_DATA_DEMO "" CACHE PATH "The tree kodemo's page preloads at /")
set(KO_WEB_DATA_MINIMAL "" CACHE PATH "The tree the minimal example's page preloads at /")
# SDL's Web Audio code calls two of emscripten's library functions that a program linking its
# own SDL must ask for; the "$" in their names would not survive the build tool's quoting, so
# they come from a response file.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")

# ko_web_program(TARGET [DATA TREE]): links a program on the library as a page, with TREE
# preloaded at / (its game/ folder the working folder). A game of your own calls it too.
function(ko_web_program target)
  cmake_parse_arguments(WEB "" "DATA" "" ${ARGN})
  target_link_options(${target} PRIVATE @${CMAKE_BINARY_DIR}/web-library-funcs.rsp)
  target_link_options(${target} PRIVATE -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sEXIT_RUNTIME=1
    -sMODULARIZE=0 -sINVOKE_RUN=1 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
    -L${KO_WEB_PREFIX}/lib -lexpat)
  # The code is compiled at -O3; the link's own optimisation, most of which goes to ASYNCIFY's
  # rewrite, takes three quarters of the time at -O2 and the frame's work is as fast.
  target_link_options(${target} PRIVATE -O2)
  # The browser test reads what the library saw of the mouse through this.
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/web/input_probe.cpp)
  if(WEB_DATA)
    target_link_options(${target} PRIVATE --preload-file ${WEB_DATA}@/)
  endif()
endfunction()

ko_web_program(belmoko DATA "${KO_WEB_DATA_GAME}")
ko_web_program(kodemo DATA "${KO_WEB_DATA_DEMO}")
# The minimal example, as a game maker's own program would be built for the page.
add_executable(minimal examples/minimal/minimal.cpp)
target_link_libraries(minimal PRIVATE ko)
ko_web_program(minimal DATA "${KO_WEB_DATA_MINIMAL}")
# The present's row widening in wasm's 128-bit vectors: the plain loop is two thirds of a frame.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/present_rows.cpp PROPERTIES COMPILE_OPTIONS -msimd128)
