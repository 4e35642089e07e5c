# Run at install time before any file is installed (not when CPack stages
# a package): notes in crectangle_made_dirs the directories this install
# is about to make, so that install-end.cmake can record them for the
# uninstall target. Those are the ones, among the directories files go to
# (crectangle_install_dirs, below the prefix) and their parents, that do
# not exist yet, and those that the last install recorded as made by it
# and that this one puts files in again.
cmake_policy(VERSION 3.25)
set(crectangle_made_dirs "")
if(NOT "$ENV{CRECTANGLE_STAGING}" STREQUAL "")
  return()
endif()

set(last_made_dirs "")
if(EXISTS "${crectangle_install_record}")
  include("${crectangle_install_record}")
  set(last_made_dirs "${crectangle_installed_dirs}")
endif()
foreach(dir IN LISTS crectangle_install_dirs)
  set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}")
  cmake_path(ABSOLUTE_PATH path NORMALIZE)
  string(REGEX REPLACE "(.)/+$" "\\1" path "${path}")
  while(NOT EXISTS "${path}" OR path IN_LIST last_made_dirs)
    list(APPEND crectangle_made_dirs "${path}")
    cmake_path(GET path PARENT_PATH path)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES crectangle_made_dirs)
