# SPDX-License-Identifier: Zlib
# Benchmarks: bench/<name>.cpp becomes bench_<name>, run by scripts/bench.sh.
if(KO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  foreach(src ${bench_sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} ${src})
    target_link_libraries(bench_${name} PRIVATE belmoko_game ko benchmark::benchmark PkgConfig::SDL2)
    set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  endforeach()
  # The window benchmark runs the real game from the build folder.
  target_compile_definitions(bench_window PRIVATE KO_BUILD_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(bench_window belmoko)
endif()
