// The game's executable: the library's entry runs the game's set-up and frame.
