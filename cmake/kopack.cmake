# The pack tool, for people who ship a game on this library.
add_executable(kopack tools/kopack/kopack.cpp)
target_link_libraries(kopack PRIVATE ko)
install(TARGETS kopack RUNTIME DESTINATION bin)

# The tool's own tests run the real binary, so it must be built before them.
function(_ko_kopack_test_deps)
  if(TARGET test_tools)
    add_dependencies(test_tools kopack)
  endif()
endfunction()
cmake_language(DEFER CALL _ko_kopack_test_deps)
