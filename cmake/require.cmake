# find_program for a tool the build cannot do without: when it is missing,
# the error names the Debian package that brings it, and the command that
# installs it with the rest: `tools/need build` (which tools/run runs) for
# what building needs, packages.txt's build lines and binutils, which comes
# with g++; `tools/need test` (which tools/test-all runs) for the others.
# That package must be one tools/need installs: packages.txt's, binutils,
# or a cross toolchain, which it adds for each of architectures.txt.
set(crectangle_build_packages binutils)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../packages.txt)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../packages.txt crectangle_packages REGEX "^[^#]")
  list(APPEND crectangle_build_packages ${crectangle_packages})
  list(FILTER crectangle_build_packages INCLUDE REGEX "^binutils$|[ \t]build$")
  list(TRANSFORM crectangle_build_packages REPLACE "[ \t].*" "")
  list(TRANSFORM crectangle_packages REPLACE "[ \t].*" "")
endif()

function(crectangle_require_program var package)
  string(REPLACE " and " ";" named "${package}")
  foreach(name IN LISTS named)
    if(DEFINED crectangle_packages AND NOT name IN_LIST crectangle_packages
        AND NOT name MATCHES "^(binutils|crossbuild-essential-.*)$")
      message(FATAL_ERROR "${ARGN}'s package, ${name}, is not one packages.txt names")
    endif()
  endforeach()
  find_program(${var} NAMES ${ARGN})
  if(NOT ${var})
    list(JOIN ARGN " or " names)
    if(package IN_LIST crectangle_build_packages)
      set(install "tools/need build (tools/run runs it), which installs what building needs")
    else()
      set(install "tools/need test (tools/test-all runs it), which installs everything the tests need")
    endif()
    message(FATAL_ERROR "${names} not found. Install the Debian package ${package}, or run ${install}.")
  endif()
endfunction()
