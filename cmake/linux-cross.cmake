# Cross-builds for the Debian architecture CRECTANGLE_ARCH (the deb-ARCH
# presets set it) with Debian's cross toolchain (crossbuild-essential-ARCH),
# as debhelper configures CMake when cross-building. The package tests run
# the .deb's program under qemu-user, named explicitly (no binfmt handler
# needed), in the machine's own root (-L /), as a machine of that
# architecture runs it: with libc6:ARCH's loader and libraries, not with the
# toolchain's copies in /usr/GNU_TYPE, whose version need not be the same.
set(CMAKE_SYSTEM_NAME Linux)
# CMake's test projects read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CRECTANGLE_ARCH)
if(NOT CRECTANGLE_ARCH)
  message(FATAL_ERROR "cmake/linux-cross.cmake needs CRECTANGLE_ARCH, a Debian architecture")
endif()
foreach(variable GNU_TYPE GNU_CPU)
  execute_process(COMMAND dpkg-architecture -a ${CRECTANGLE_ARCH} -qDEB_HOST_${variable}
    OUTPUT_VARIABLE ${variable} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CMAKE_SYSTEM_PROCESSOR ${GNU_CPU})
include(${CMAKE_CURRENT_LIST_DIR}/require.cmake)
crectangle_require_program(CMAKE_CXX_COMPILER crossbuild-essential-${CRECTANGLE_ARCH} ${GNU_TYPE}-g++)
# qemu-user's name of a GNU CPU: i386 for any 32-bit x86, ppc for powerpc.
string(REGEX REPLACE "^i[3-6]86$" "i386" qemu_cpu ${GNU_CPU})
string(REGEX REPLACE "^powerpc" "ppc" qemu_cpu ${qemu_cpu})
crectangle_require_program(CRECTANGLE_QEMU qemu-user qemu-${qemu_cpu})
set(CMAKE_CROSSCOMPILING_EMULATOR ${CRECTANGLE_QEMU} -L /)
