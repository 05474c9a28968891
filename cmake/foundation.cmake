# SPDX-License-Identifier: Zlib
# The window tests' stand-in for a window manager's close request (needs Xlib).
if(KO_BUILD_TESTS)
  pkg_check_modules(X11 IMPORTED_TARGET x11)
  if(X11_FOUND)
    add_executable(ko_wm_close tests/helpers/wm_close.cpp)
    target_link_libraries(ko_wm_close PRIVATE PkgConfig::X11)
    set_target_properties(ko_wm_close PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endif()

# The entry tests' stand-in for a file system without locks (preloaded into the program).
if(KO_BUILD_TESTS)
  add_library(ko_flock_enolck MODULE tests/helpers/flock_enolck.c)
  set_target_properties(ko_flock_enolck PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                        PREFIX "")
  # clang links its sanitizer runtime into programs only: a preloaded module built with it would
  # need symbols that the programs it is loaded into (timeout) do not have.
  if(KO_SANITIZE AND CMAKE_C_COMPILER_ID MATCHES "Clang")
    target_compile_options(ko_flock_enolck PRIVATE -fno-sanitize=all)
    target_link_options(ko_flock_enolck PRIVATE -fno-sanitize=all)
  endif()
endif()

# The random-sequence test's stand-in for a shared library that draws from the C library's
# rand between frames (preloaded into the program).
if(KO_BUILD_TESTS)
  add_library(ko_rand_each_poll MODULE tests/helpers/rand_each_poll.c)
  target_link_libraries(ko_rand_each_poll PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(ko_rand_each_poll PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                        PREFIX "")
endif()
