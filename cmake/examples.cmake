# SPDX-License-Identifier: Zlib
# The minimal example, built in the tree as well as (by a test) against an installed library.
add_executable(minimal examples/minimal/minimal.cpp)
target_link_libraries(minimal PRIVATE ko)
set_target_properties(minimal PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/examples)
add_executable(make_blip examples/minimal/make_blip.cpp)
add_custom_command(TARGET minimal POST_BUILD
  COMMAND make_blip $<TARGET_FILE_DIR:minimal>/blip.wav)

# The porting example keeps CP932 literals through GCC's character-set flags, as old code does.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_executable(porting examples/porting/porting.cpp)
  target_compile_options(porting PRIVATE -finput-charset=UTF-8 -fexec-charset=CP932)
  target_link_libraries(porting PRIVATE ko_main ko)
  set_target_properties(porting PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/examples)
endif()
