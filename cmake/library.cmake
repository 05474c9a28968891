# SPDX-License-Identifier: Zlib
# The library: every module and the platform layer in one static archive, and the process
# entry apart from it so that test programs can bring their own main.

# The CP932 tables are read off this machine's iconv at build time: the run-time conversion's
# (cp932_table.inc) and <ko/cp932.h>'s, with which the library's own texts, written as UTF-8
# literals in KO_CP932(), become CP932 bytes while compiling, so no compiler needs a charset
# flag. A cross build (the web one, whose C library has no CP932) is handed the native
# build's files.
set(KO_CP932_TABLE "" CACHE FILEPATH "A cp932_table.inc made by a native build's cp932gen")
set(KO_CP932_DIR ${CMAKE_BINARY_DIR}/generated)
if(KO_CP932_TABLE)
  get_filename_component(_ko_cp932_from ${KO_CP932_TABLE} DIRECTORY)
  if(NOT EXISTS ${_ko_cp932_from}/ko/cp932_table.h)
    message(FATAL_ERROR "KO_CP932_TABLE: ${_ko_cp932_from}/ko/cp932_table.h is missing; "
                        "name the cp932_table.inc in a native build's generated folder")
  endif()
  configure_file(${KO_CP932_TABLE} ${KO_CP932_DIR}/cp932_table.inc COPYONLY)
  configure_file(${_ko_cp932_from}/ko/cp932_table.h ${KO_CP932_DIR}/ko/cp932_table.h COPYONLY)
else()
  add_executable(cp932gen tools/cp932gen/cp932gen.cpp)
  add_custom_command(OUTPUT ${KO_CP932_DIR}/cp932_table.inc ${KO_CP932_DIR}/ko/cp932_table.h
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KO_CP932_DIR}/ko
    COMMAND cp932gen ${KO_CP932_DIR}/cp932_table.inc ${KO_CP932_DIR}/ko/cp932_table.h
    DEPENDS cp932gen VERBATIM)
endif()

# The maths every build shares (<ko/math.h>), apart so that the digest tool can take it alone.
add_library(ko_math OBJECT
  src/base/math/cosf.c
  src/base/math/exp.c
  src/base/math/expf.c
  src/base/math/hypot.c
  src/base/math/pow.c
  src/base/math/rem_pio2_large.c
  src/base/math/trig.c
)
target_include_directories(ko_math PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
# A cast or an assignment rounds to its type even where the processor computes wider (x87).
target_compile_options(ko_math PRIVATE $<$<C_COMPILER_ID:GNU>:-fexcess-precision=standard>)
# The ported code keeps its authors' text as it was; two warnings are false there (the first
# only GCC has).
set_source_files_properties(src/base/math/rem_pio2_large.c src/base/math/trig.c
  PROPERTIES COMPILE_OPTIONS "$<$<C_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>;-Wno-parentheses")

add_library(ko STATIC
  $<TARGET_OBJECTS:ko_math>
  src/draw/blit.cpp
  src/draw/capture.cpp
  src/draw/fps.cpp
  src/draw/fx_curtain.cpp
  src/draw/fx_filter.cpp
  src/draw/fx_geometry.cpp
  src/draw/fx_mix.cpp
  src/draw/fx_skeleton.cpp
  src/draw/fx_tunnel.cpp
  src/draw/layout.cpp
  src/draw/layout_shrink.cpp
  src/draw/layout_smooth.cpp
  src/draw/objects.cpp
  src/draw/pack.cpp
  src/draw/pack_format.cpp
  src/draw/pixelformat.cpp
  src/draw/present.cpp
  src/draw/reset.cpp
  src/draw/rowblits.cpp
  src/draw/screen.cpp
  src/draw/shapes.cpp
  src/draw/text.cpp
  src/input/joystick.cpp
  src/input/keys.cpp
  src/input/reset.cpp
  src/platform/audio.cpp
  src/platform/bmp.cpp
  src/platform/clock.cpp
  src/platform/codepage.cpp
  src/platform/crand.cpp
  src/platform/dc.cpp
  src/platform/files.cpp
  src/platform/font.cpp
  src/platform/font_box.cpp
  src/platform/font_decode.cpp
  src/platform/font_glyph.cpp
  src/platform/font_list.cpp
  src/platform/font_symbol_check.cpp
  src/platform/font_text.cpp
  src/platform/input.cpp
  src/platform/instance.cpp
  src/platform/joystick.cpp
  src/platform/midi.cpp
  src/platform/notices.cpp
  src/platform/present.cpp
  src/platform/present_probe.cpp
  src/platform/present_rows.cpp
  src/platform/present_scale.cpp
  src/platform/raster.cpp
  src/platform/raster_rows.cpp
  src/platform/raster_shapes.cpp
  src/platform/reset.cpp
  src/platform/surface.cpp
  src/platform/window.cpp
  src/platform/window_geometry.cpp
  src/platform/window_icon.cpp
  src/sound/device.cpp
  src/sound/music.cpp
  src/sound/pack.cpp
  src/sound/playback.cpp
  src/sound/reset.cpp
  src/sound/soundfile.cpp
  src/sound/stream.cpp
  src/sound/wave.cpp
  src/system/entry.cpp
  src/system/errors.cpp
  src/system/options.cpp
  src/system/pacing.cpp
  src/system/record.cpp
  src/system/reset.cpp
  src/system/shell.cpp
  src/system/textenc.cpp
  src/system/utils.cpp
  src/system/winproc.cpp
  ${KO_CP932_DIR}/cp932_table.inc
)
# Every program that includes <ko/cp932.h> waits for its table.
add_custom_target(ko_cp932_table DEPENDS ${KO_CP932_DIR}/ko/cp932_table.h)
add_dependencies(ko ko_cp932_table)
target_include_directories(ko PRIVATE ${KO_CP932_DIR})
target_include_directories(ko PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<BUILD_INTERFACE:${KO_CP932_DIR}>)
# --version reports the project's version.
target_compile_definitions(ko PRIVATE KO_VERSION="${PROJECT_VERSION}")
target_link_libraries(ko PRIVATE PkgConfig::SDL2 PkgConfig::FREETYPE PkgConfig::FONTCONFIG
  PkgConfig::FLUIDSYNTH PUBLIC Threads::Threads m)
# The random sequence is the library's own (platform/crand.cpp): every program linked with
# the library has its calls of rand and srand, and the library's, sent there.
target_link_options(ko INTERFACE "LINKER:--wrap=rand,--wrap=srand")

add_library(ko_main STATIC
  src/main/main.cpp
)
target_link_libraries(ko_main PUBLIC ko)
