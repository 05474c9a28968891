# SPDX-License-Identifier: Zlib
# The text benchmark renders its reference straight with FreeType.
if(TARGET bench_text)
  target_link_libraries(bench_text PRIVATE PkgConfig::FREETYPE)
endif()
