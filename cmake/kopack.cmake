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
add_executable(kopack
  tools/kopack/kopack.cpp
)
target_link_libraries(kopack PRIVATE kopack_png ko)
install(TARGETS kopack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
