# SPDX-License-Identifier: Zlib
# Benchmarks: bench/<name>.cpp becomes bench_<name>, run by scripts/bench.sh.
find_package(benchmark REQUIRED)
set(KO_BENCH_SOURCES
  bench/blit.cpp
  bench/effects.cpp
  bench/game.cpp
  bench/maths.cpp
  bench/mix.cpp
  bench/pacing.cpp
  bench/pack.cpp
  bench/png.cpp
  bench/text.cpp
  bench/window.cpp
)
foreach(src ${KO_BENCH_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(bench_${name} ${src})
  target_link_libraries(bench_${name} PRIVATE belmoko_game ko benchmark::benchmark PkgConfig::SDL2)
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()

# The window benchmark runs the real game from the build folder.
target_compile_definitions(bench_window PRIVATE KO_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(bench_window belmoko)

# The game's benchmark runs real frames: it needs the pictures beside itself and reads the
# map from the build folder, as the game does from its working folder.
add_dependencies(bench_game assets)
target_compile_definitions(bench_game PRIVATE KO_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_custom_command(TARGET bench_game POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_BINARY_DIR}/BMP
          $<TARGET_FILE_DIR:bench_game>/BMP)

# The PNG reader's benchmark links the reader and zlib, with which it makes its picture.
target_link_libraries(bench_png PRIVATE kopack_png ZLIB::ZLIB)

# The text benchmark renders its reference straight with FreeType.
target_link_libraries(bench_text PRIVATE PkgConfig::FREETYPE)

# pixman and Allegro 4 are references for the effect benchmark only; without them those
# comparisons are left out.
pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)
if(PIXMAN_FOUND)
  target_link_libraries(bench_effects PRIVATE PkgConfig::PIXMAN)
  target_compile_definitions(bench_effects PRIVATE KO_BENCH_PIXMAN)
else()
  message(STATUS "pixman not found: bench_effects skips its comparison")
endif()
pkg_check_modules(ALLEGRO4 IMPORTED_TARGET allegro)
if(ALLEGRO4_FOUND)
  target_link_libraries(bench_effects PRIVATE PkgConfig::ALLEGRO4)
  target_compile_definitions(bench_effects PRIVATE KO_BENCH_ALLEGRO)
else()
  message(STATUS "Allegro 4 not found: bench_effects skips its comparison")
endif()
