# SPDX-License-Identifier: Zlib
# The pack tool, for people who ship a game on this library. Its PNG reading (libpng) stays in
# the tool: the library itself loads BMP files only.
find_package(PNG REQUIRED)
add_library(kopack_png STATIC tools/kopack/png_read.cpp tools/kopack/png_write.cpp)
target_include_directories(kopack_png PUBLIC tools/kopack)
target_link_libraries(kopack_png PUBLIC ko PNG::PNG)
# The world's map to and from the Tiled editor's TMX: expat reads the XML, zlib unpacks the
# layers; the map itself is read by the game's own reader.
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
add_library(kopack_tmx STATIC tools/kopack/tmx.cpp)
target_include_directories(kopack_tmx PUBLIC tools/kopack)
target_link_libraries(kopack_tmx PUBLIC EXPAT::EXPAT ZLIB::ZLIB)
add_executable(kopack tools/kopack/kopack.cpp tools/kopack/map_tool.cpp
  tools/kopack/map_export.cpp tools/kopack/map_import.cpp)
target_link_libraries(kopack PRIVATE kopack_png kopack_tmx belmoko_game ko)
# --version reports the project's version, as the other programs do.
target_compile_definitions(kopack PRIVATE KO_VERSION="${PROJECT_VERSION}")
install(TARGETS kopack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)

# The tool's own tests run the real binary, so it must be built before them; they write their
# PNG pictures with libpng and read them back with the tool's reader. An edited map is played
# by the real game.
function(_ko_kopack_test_deps)
  if(TARGET test_tools)
    add_dependencies(test_tools kopack belmoko)
    target_link_libraries(test_tools PRIVATE kopack_png kopack_tmx)
    target_compile_definitions(test_tools PRIVATE KO_VERSION="${PROJECT_VERSION}")
  endif()
endfunction()
cmake_language(DEFER CALL _ko_kopack_test_deps)

# The PNG reader's fuzz target links the reader, built with the fuzzer's coverage.
if(TARGET fuzz_png)
  target_compile_options(kopack_png PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_libraries(fuzz_png PRIVATE kopack_png)
endif()
# So does the TMX reader's.
if(TARGET fuzz_tmx)
  target_compile_options(kopack_tmx PRIVATE -fsanitize=fuzzer-no-link ${KO_FUZZ_FLAGS})
  target_link_libraries(fuzz_tmx PRIVATE kopack_tmx)
endif()

# The PNG reader's benchmark links the reader and zlib, with which it makes its picture.
if(TARGET bench_png)
  target_link_libraries(bench_png PRIVATE kopack_png ZLIB::ZLIB)
endif()
