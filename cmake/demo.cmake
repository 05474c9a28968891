# SPDX-License-Identifier: Zlib
# The demo program kodemo, and the benchmark-only comparison libraries of bench_effects.

# kodemo: its own main and game hooks; it links the library without the game's objects.
file(GLOB KODEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/demo/*.cpp)
if(KODEMO_SOURCES)
  add_executable(kodemo ${KODEMO_SOURCES})
  target_link_libraries(kodemo PRIVATE ko)
  # Its sounds are synthesised at build time and written beside it.
  add_executable(kodemo_sounds ${CMAKE_CURRENT_SOURCE_DIR}/demo/gen/make_sounds.cpp)
  add_custom_command(TARGET kodemo POST_BUILD
    COMMAND kodemo_sounds $<TARGET_FILE_DIR:kodemo>
    COMMENT "Writing the demo's sounds")
  add_dependencies(kodemo kodemo_sounds)
endif()

# pixman and Allegro 4 are references for the effect benchmark only; without them those
# comparisons are left out.
if(TARGET bench_effects)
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
endif()
