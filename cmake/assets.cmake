# SPDX-License-Identifier: Zlib
# The game's pictures and world map are drawn in code: a host tool writes them at build time,
# the pictures into BMP/ beside the game and map_data.txt into the build folder it starts in.
add_executable(assetgen
  tools/assetgen/chips.cpp
  tools/assetgen/enemies.cpp
  tools/assetgen/followers.cpp
  tools/assetgen/image.cpp
  tools/assetgen/main.cpp
  tools/assetgen/paint.cpp
  tools/assetgen/pictures.cpp
  tools/assetgen/princess.cpp
  tools/assetgen/rooms.cpp
  tools/assetgen/world.cpp
  $<TARGET_OBJECTS:ko_math>
)
# The library's maths: the pictures are the same bits on every machine.
target_include_directories(assetgen PRIVATE ${PROJECT_SOURCE_DIR}/include)
# Optimised in every configuration so that sanitizer builds do not wait on it.
target_compile_options(assetgen PRIVATE -O2)

set(KO_ASSET_PICTURES en.BMP en1.BMP m_cp.bmp waku.BMP t_tama.bmp atya.bmp tate1.bmp
    enemy00_00.bmp enemy00_01.bmp princess.bmp damenzu1_00.bmp damenzu1_01.bmp damenzu1_02.bmp
    damenzu_00.bmp damenzu_01.bmp damenzu_02.bmp damenzu_ef00.bmp)
set(KO_ASSET_OUTPUTS ${CMAKE_BINARY_DIR}/map_data.txt ${CMAKE_BINARY_DIR}/MAIN.bmp)
foreach(size 48 64 128 256)
  list(APPEND KO_ASSET_OUTPUTS ${CMAKE_BINARY_DIR}/icons/${size}x${size}/belmoko.png)
endforeach()
foreach(picture ${KO_ASSET_PICTURES})
  list(APPEND KO_ASSET_OUTPUTS ${CMAKE_BINARY_DIR}/BMP/${picture})
endforeach()
add_custom_command(OUTPUT ${KO_ASSET_OUTPUTS}
  COMMAND assetgen ${CMAKE_BINARY_DIR}
  DEPENDS assetgen
  COMMENT "Drawing the game's pictures and world map"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${KO_ASSET_OUTPUTS})
add_dependencies(belmoko assets)
