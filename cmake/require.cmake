# find_program for a tool the build cannot do without: when it is missing,
# the error names the Debian package that brings it.
function(crectangle_require_program var package)
  find_program(${var} NAMES ${ARGN})
  if(NOT ${var})
    list(JOIN ARGN " or " names)
    message(FATAL_ERROR "${names} not found. Install the Debian package ${package}, "
      "or run tools/test-all, which installs everything the tests need.")
  endif()
endfunction()
