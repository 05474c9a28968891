// Start-up and the main loop.
