# SPDX-License-Identifier: Zlib
# libFuzzer targets: fuzz/<name>.cpp becomes fuzz_<name> (configure with CC=clang CXX=clang++).
# The library itself carries the coverage the fuzzer steers by.
# Undefined behaviour stops the run like a crash does, so every finding is one.
set(KO_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
target_compile_options(ko PRIVATE -fsanitize=fuzzer-no-link ${KO_FUZZ_FLAGS})
target_compile_options(belmoko_game PRIVATE -fsanitize=fuzzer-no-link ${KO_FUZZ_FLAGS})
target_link_options(ko INTERFACE -fsanitize=address,undefined)
set(KO_FUZZ_SOURCES
  fuzz/api.cpp
  fuzz/bmp.cpp
  fuzz/imagepack.cpp
  fuzz/keyscript.cpp
  fuzz/map.cpp
  fuzz/png.cpp
  fuzz/soundpack.cpp
  fuzz/text.cpp
  fuzz/tmx.cpp
  fuzz/wave.cpp
)
foreach(src ${KO_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(fuzz_${name} ${src})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${KO_FUZZ_FLAGS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_${name} PRIVATE belmoko_game ko)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()

# The PNG reader's target links the pack tool's reader, built with the fuzzer's coverage.
target_compile_options(kopack_png PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_link_libraries(fuzz_png PRIVATE kopack_png)
# So does the TMX reader's.
target_compile_options(kopack_tmx PRIVATE -fsanitize=fuzzer-no-link ${KO_FUZZ_FLAGS})
target_link_libraries(fuzz_tmx PRIVATE kopack_tmx)
