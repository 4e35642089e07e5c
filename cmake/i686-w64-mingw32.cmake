# 32-bit x86 Windows console programs, built with Debian's mingw-w64. The
# posix thread model gives GoogleTest the std::mutex it needs; everything
# is linked statically, so no DLL of the toolchain comes along. Wine, where
# it is there, runs the executables for CTest; only the tests require it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

include(${CMAKE_CURRENT_LIST_DIR}/require.cmake) # g++-mingw-w64-i686 brings gcc and windres too
crectangle_require_program(CMAKE_C_COMPILER g++-mingw-w64-i686 i686-w64-mingw32-gcc-posix)
crectangle_require_program(CMAKE_CXX_COMPILER g++-mingw-w64-i686 i686-w64-mingw32-g++-posix)
crectangle_require_program(CMAKE_RC_COMPILER g++-mingw-w64-i686 i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(WINE wine)
if(WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE})
endif()
