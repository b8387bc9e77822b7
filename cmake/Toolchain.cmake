# Compiler settings shared by every target of the project.

find_program(ZID_CCACHE ccache)
if(ZID_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZID_CCACHE})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

add_library(zid_warnings INTERFACE)
target_compile_options(zid_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                              -Wnon-virtual-dtor -Wold-style-cast
                                              -Woverloaded-virtual)
if(ZID_WERROR)
  target_compile_options(zid_warnings INTERFACE -Werror)
endif()

if(ZID_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
