# SPDX-License-Identifier: Zlib
# The maths digest: one program built natively and for wasm (run under node), whose outputs
# scripts/math_digest.sh compares.
add_executable(mathdigest tools/mathdigest/mathdigest.cpp $<TARGET_OBJECTS:ko_math>)
target_include_directories(mathdigest PRIVATE ${PROJECT_SOURCE_DIR}/include)
if(EMSCRIPTEN)
  # Compiled with exceptions as every file of the build, so linked with them; the wasm file read
  # synchronously, as newer Node.js would fetch() a path given as a URL and fail.
  target_link_options(mathdigest PRIVATE -fexceptions -sENVIRONMENT=node -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0)
endif()
