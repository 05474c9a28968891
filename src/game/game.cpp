// The game scene: set-up and frame.
