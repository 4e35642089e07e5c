# The uninstall target: cmake -D RECORD=<build>/last-install.cmake -P uninstall.cmake
# Removes every file the last install put down, then the directories it
# made, as install-end.cmake recorded them, where they are empty; says
# what it removed and what it left, and drops the record.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${RECORD}")
  message(STATUS "Nothing to uninstall: no install of this build is recorded (${RECORD})")
  return()
endif()
include("${RECORD}")

foreach(file IN LISTS crectangle_installed_files)
  if(IS_SYMLINK "${file}" OR (EXISTS "${file}" AND NOT IS_DIRECTORY "${file}"))
    file(REMOVE "${file}")
    message(STATUS "Removed: ${file}")
  else()
    message(STATUS "Already gone: ${file}")
  endif()
endforeach()

# A parent sorts before its children: reversed, children come first.
list(SORT crectangle_installed_dirs)
list(REVERSE crectangle_installed_dirs)
foreach(dir IN LISTS crectangle_installed_dirs)
  if(NOT IS_DIRECTORY "${dir}" OR IS_SYMLINK "${dir}")
    continue()
  endif()
  file(GLOB left LIST_DIRECTORIES true "${dir}/*")
  if(left)
    message(STATUS "Kept, not empty: ${dir}")
  else()
    file(REMOVE_RECURSE "${dir}")
    message(STATUS "Removed: ${dir}/")
  endif()
endforeach()
file(REMOVE "${RECORD}")
