# SPDX-License-Identifier: Zlib
# The demo program kodemo: its own main and game hooks; it links the library without the
# game's objects.
add_executable(kodemo
  demo/demo.cpp
  demo/demo_main.cpp
  demo/demo_pictures.cpp
  demo/demo_screens.cpp
)
target_link_libraries(kodemo PRIVATE ko)
# Its sounds are synthesised at build time and written beside it (a cross build takes them
# from a native one).
if(NOT CMAKE_CROSSCOMPILING)
add_executable(kodemo_sounds demo/gen/make_sounds.cpp $<TARGET_OBJECTS:ko_math>)
target_include_directories(kodemo_sounds PRIVATE ${PROJECT_SOURCE_DIR}/include)
add_custom_command(TARGET kodemo POST_BUILD
  COMMAND kodemo_sounds $<TARGET_FILE_DIR:kodemo>
  COMMENT "Writing the demo's sounds")
add_dependencies(kodemo kodemo_sounds)
endif()

