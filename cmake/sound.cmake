# SPDX-License-Identifier: Zlib
# clang (the fuzz build) has no CP932 execution character set: there the library's texts stay
# UTF-8 bytes, which the readers under fuzz never look at. GCC builds are untouched.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  foreach(prop COMPILE_OPTIONS INTERFACE_COMPILE_OPTIONS)
    get_target_property(opts ko ${prop})
    if(opts)
      list(REMOVE_ITEM opts -fexec-charset=CP932)
      set_target_properties(ko PROPERTIES ${prop} "${opts}")
    endif()
  endforeach()
endif()
