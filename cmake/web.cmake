# SPDX-License-Identifier: Zlib
# The game and kodemo as pages: one blocking main loop kept by ASYNCIFY, exceptions on (the
# allocation-failure paths must work as natively), and each program's files preloaded into
# the page's in-memory file system from a tree scripts/web.sh laid out (KO_WEB_DATA_GAME,
# KO_WEB_DATA_DEMO: game/ as the working folder, the fonts and their configuration at the
# paths they have natively).
set(KO_WEB_DATA_GAME "" CACHE PATH "The tree the game's page preloads at /")
set(KO_WEB_DATA_DEMO "" CACHE PATH "The tree kodemo's page preloads at /")
# SDL's Web Audio code calls two of emscripten's library functions that a program linking its
# own SDL must ask for; the "$" in their names would not survive the build tool's quoting, so
# they come from a response file.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
foreach(program belmoko kodemo)
  target_link_options(${program} PRIVATE @${CMAKE_BINARY_DIR}/web-library-funcs.rsp)
  target_link_options(${program} PRIVATE -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sEXIT_RUNTIME=1
    -sMODULARIZE=0 -sINVOKE_RUN=1 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
    -L${KO_WEB_PREFIX}/lib -lexpat)
endforeach()
# --- the browser test reads what the library saw of the mouse through this
foreach(program belmoko kodemo)
  target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/web/input_probe.cpp)
endforeach()
# ---
if(KO_WEB_DATA_GAME)
  target_link_options(belmoko PRIVATE --preload-file ${KO_WEB_DATA_GAME}@/)
endif()
if(KO_WEB_DATA_DEMO)
  target_link_options(kodemo PRIVATE --preload-file ${KO_WEB_DATA_DEMO}@/)
endif()
# The present's row widening in wasm's 128-bit vectors: the plain loop is two thirds of a frame.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/present_rows.cpp PROPERTIES COMPILE_OPTIONS -msimd128)
