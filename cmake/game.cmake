# SPDX-License-Identifier: Zlib
# The game: its rules as a library, so tests can link them without the entry, and the program.
add_library(belmoko_game STATIC
  src/game/camera.cpp
  src/game/enemies.cpp
  src/game/followers.cpp
  src/game/game.cpp
  src/game/gathering.cpp
  src/game/heading.cpp
  src/game/princess.cpp
  src/game/shots.cpp
  src/game/state_file.cpp
  src/game/world.cpp
)
target_link_libraries(belmoko_game PUBLIC ko)
add_executable(belmoko src/game/app/game_app.cpp)
target_link_libraries(belmoko PRIVATE ko_main belmoko_game)
