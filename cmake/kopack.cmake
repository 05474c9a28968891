# SPDX-License-Identifier: Zlib
# The pack tool, for people who ship a game on this library. Its PNG reading (libpng) stays in
# the tool: the library itself loads BMP files only.
find_package(PNG REQUIRED)
add_library(kopack_png STATIC
  tools/kopack/png_read.cpp
  tools/kopack/png_write.cpp
)
target_include_directories(kopack_png PUBLIC tools/kopack)
target_link_libraries(kopack_png PUBLIC ko PNG::PNG)
# The world's map to and from the Tiled editor's TMX: expat reads the XML, zlib unpacks the
# layers; the map itself is read by the game's own reader.
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
add_library(kopack_tmx STATIC
  tools/kopack/tmx.cpp
)
target_include_directories(kopack_tmx PUBLIC tools/kopack)
target_link_libraries(kopack_tmx PUBLIC EXPAT::EXPAT ZLIB::ZLIB)
add_executable(kopack
  tools/kopack/kopack.cpp
  tools/kopack/map_export.cpp
  tools/kopack/map_import.cpp
  tools/kopack/map_tool.cpp
)
target_link_libraries(kopack PRIVATE kopack_png kopack_tmx belmoko_game ko)
# --version reports the project's version, as the other programs do.
target_compile_definitions(kopack PRIVATE KO_VERSION="${PROJECT_VERSION}")
install(TARGETS kopack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
