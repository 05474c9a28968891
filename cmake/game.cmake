# SPDX-License-Identifier: Zlib
# The game's benchmark runs real frames: it needs the pictures beside itself and reads the
# map from the build folder, as the game does from its working folder.
if(TARGET bench_game)
  add_dependencies(bench_game assets)
  target_compile_definitions(bench_game PRIVATE KO_BUILD_DIR="${CMAKE_BINARY_DIR}")
  add_custom_command(TARGET bench_game POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_BINARY_DIR}/BMP
            $<TARGET_FILE_DIR:bench_game>/BMP)
endif()
# The end-to-end tests run the game binary with the pictures and map the build draws.
if(TARGET test_game)
  add_dependencies(test_game belmoko)
endif()
