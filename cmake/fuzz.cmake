# SPDX-License-Identifier: Zlib
# libFuzzer targets: fuzz/<name>.cpp becomes fuzz_<name> (configure with CC=clang CXX=clang++).
# With KO_BUILD_FUZZ the library itself carries the coverage the fuzzer steers by. A clang
# sanitizer build (KO_SANITIZE) gets the same targets over its own library, without that
# coverage: enough to replay the corpora, and no third build of the library.
# Undefined behaviour stops the run like a crash does, so every finding is one.
if(KO_BUILD_FUZZ)
  set(KO_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  set(KO_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)
  target_compile_options(ko PRIVATE ${KO_FUZZ_COVERAGE} ${KO_FUZZ_FLAGS})
  target_compile_options(belmoko_game PRIVATE ${KO_FUZZ_COVERAGE} ${KO_FUZZ_FLAGS})
  target_link_options(ko INTERFACE -fsanitize=address,undefined)
else()
  set(KO_FUZZ_FLAGS "")       # the sanitizer build's own flags already apply
  set(KO_FUZZ_COVERAGE "")
endif()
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
target_compile_options(kopack_png PRIVATE ${KO_FUZZ_COVERAGE} ${KO_FUZZ_FLAGS})
target_link_libraries(fuzz_png PRIVATE kopack_png)
# So does the TMX reader's.
target_compile_options(kopack_tmx PRIVATE ${KO_FUZZ_COVERAGE} ${KO_FUZZ_FLAGS})
target_link_libraries(fuzz_tmx PRIVATE kopack_tmx)
