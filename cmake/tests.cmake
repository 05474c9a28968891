# SPDX-License-Identifier: Zlib
# The test programs, one per folder of tests/, and the helper programs the window and entry
# tests start. ctest runs each test in a process of its own; scripts/test_orders.sh runs each
# program whole and shuffled.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# GoogleTest's header is most of a test file's compile time. The first program precompiles it
# and the others reuse that: every test program has the same flags and definitions. Through a
# precompiled <string>, GCC 12 takes libstdc++'s inlined copies for the test's own code and
# warns falsely of bounds and overflows in `std::string(...) + "..."`, so those two warnings
# are off in the tests.
set(KO_TEST_PCH_OWNER "")

# A test program: its sources, the reset every program runs before each test
# (tests/support/fresh_state.cpp) and GoogleTest's main, its tests known to ctest.
function(ko_test_program name)
  add_executable(${name} ${ARGN} tests/support/fresh_state.cpp)
  target_link_libraries(${name} PRIVATE belmoko_game ko GTest::gtest GTest::gtest_main
    PkgConfig::SDL2)
  target_include_directories(${name} PRIVATE tests)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  target_compile_definitions(${name} PRIVATE
    KO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    KO_BUILD_DIR="${CMAKE_BINARY_DIR}")
  if(KO_TEST_PCH_OWNER)
    target_precompile_headers(${name} REUSE_FROM ${KO_TEST_PCH_OWNER})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
    set(KO_TEST_PCH_OWNER ${name} PARENT_SCOPE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# The game's program first: ctest starts tests in the order they are known until it has
# measured them, and the game's soak is the longest.
ko_test_program(test_game
  tests/game/camera_test.cpp
  tests/game/e2e_test.cpp
  tests/game/enemies_test.cpp
  tests/game/followers_test.cpp
  tests/game/frame_test.cpp
  tests/game/gathering_test.cpp
  tests/game/module_reset_test.cpp
  tests/game/princess_test.cpp
  tests/game/shots_test.cpp
  tests/game/soak_memory_test.cpp
  tests/game/world_draw_test.cpp
  tests/game/world_test.cpp
)
# The end-to-end tests run the game binary with the pictures and map the build draws.
add_dependencies(test_game belmoko)

ko_test_program(test_base
  tests/base/math_test.cpp
)

ko_test_program(test_platform
  tests/platform/bmp_test.cpp
  tests/platform/clock_window_test.cpp
  tests/platform/codepage_files_test.cpp
  tests/platform/crand_test.cpp
  tests/platform/font_box_test.cpp
  tests/platform/font_text_test.cpp
  tests/platform/instance_test.cpp
  tests/platform/present_scale_test.cpp
  tests/platform/raster_test.cpp
  tests/platform/reset_test.cpp
  tests/platform/surface_test.cpp
)

ko_test_program(test_system
  tests/system/entry_test.cpp
  tests/system/errors_test.cpp
  tests/system/options_test.cpp
  tests/system/pacing_test.cpp
  tests/system/record_test.cpp
  tests/system/reset_test.cpp
  tests/system/shell_test.cpp
  tests/system/utils_test.cpp
  tests/system/winproc_test.cpp
  tests/system/xvfb_window_test.cpp
)

ko_test_program(test_input
  tests/input/joystick_test.cpp
  tests/input/keys_test.cpp
  tests/input/reset_test.cpp
)

ko_test_program(test_draw
  tests/draw/blit_test.cpp
  tests/draw/capture_test.cpp
  tests/draw/extreme_args_test.cpp
  tests/draw/far_coordinates_test.cpp
  tests/draw/fx_curtain_test.cpp
  tests/draw/fx_demo_test.cpp
  tests/draw/fx_filter_test.cpp
  tests/draw/fx_geometry_test.cpp
  tests/draw/fx_mix_test.cpp
  tests/draw/fx_tunnel_test.cpp
  tests/draw/layout_test.cpp
  tests/draw/objects_test.cpp
  tests/draw/pack_test.cpp
  tests/draw/pixelformat_test.cpp
  tests/draw/present_test.cpp
  tests/draw/reset_test.cpp
  tests/draw/rowblits_test.cpp
  tests/draw/scene_transition_test.cpp
  tests/draw/screen_test.cpp
  tests/draw/shapes_test.cpp
  tests/draw/text_capture_test.cpp
  tests/draw/text_font_test.cpp
  tests/draw/utf8_mode_test.cpp
  tests/draw/window_present_test.cpp
  tests/draw/xvfb_window_test.cpp
)

ko_test_program(test_sound
  tests/sound/device_test.cpp
  tests/sound/mixer_test.cpp
  tests/sound/music_test.cpp
  tests/sound/pack_test.cpp
  tests/sound/playback_test.cpp
  tests/sound/reset_test.cpp
  tests/sound/stream_test.cpp
  tests/sound/wave_test.cpp
)

ko_test_program(test_tools
  tests/tools/assets_test.cpp
  tests/tools/install_test.cpp
  tests/tools/kopack_map_test.cpp
  tests/tools/kopack_png_test.cpp
  tests/tools/kopack_safety_test.cpp
  tests/tools/kopack_test.cpp
  tests/tools/manpages_test.cpp
  tests/tools/packaging_test.cpp
  tests/tools/public_api_test.cpp
  tests/tools/tiled_test.cpp
)
# The pack tool's tests run the real binary; they write their PNG pictures with libpng and
# read them back with the tool's reader. An edited map is played by the real game.
add_dependencies(test_tools kopack belmoko)
target_link_libraries(test_tools PRIVATE kopack_png kopack_tmx)
target_compile_definitions(test_tools PRIVATE KO_VERSION="${PROJECT_VERSION}")

# alloc replaces the global operator new, so it is a program of its own.
ko_test_program(test_alloc
  tests/alloc/alloc_fail_test.cpp
)
# The starved game reads the pictures and the map the build draws.
add_dependencies(test_alloc assets)

# The window tests' stand-in for a window manager's close request (needs Xlib).
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(X11_FOUND)
  add_executable(ko_wm_close tests/helpers/wm_close.cpp)
  target_link_libraries(ko_wm_close PRIVATE PkgConfig::X11)
  set_target_properties(ko_wm_close PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

# The entry tests' stand-in for a file system without locks (preloaded into the program).
add_library(ko_flock_enolck MODULE tests/helpers/flock_enolck.c)
set_target_properties(ko_flock_enolck PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                      PREFIX "")
# clang links its sanitizer runtime into programs only: a preloaded module built with it would
# need symbols that the programs it is loaded into (timeout) do not have.
if(KO_SANITIZE AND CMAKE_C_COMPILER_ID MATCHES "Clang")
  target_compile_options(ko_flock_enolck PRIVATE -fno-sanitize=all)
  target_link_options(ko_flock_enolck PRIVATE -fno-sanitize=all)
endif()

# The random-sequence test's stand-in for a shared library that draws from the C library's
# rand between frames (preloaded into the program).
add_library(ko_rand_each_poll MODULE tests/helpers/rand_each_poll.c)
target_link_libraries(ko_rand_each_poll PRIVATE ${CMAKE_DL_LIBS})
set_target_properties(ko_rand_each_poll PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                      PREFIX "")
