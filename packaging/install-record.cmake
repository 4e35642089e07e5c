# The first and the last step of `cmake --install` (not of CPack's staging,
# CRECTANGLE_STAGING): the first notes the directories the install is about
# to make, the last gives them their mode whatever the umask and writes
# crectangle_install_record, the files it put down and those directories
# (with a slash, children first), one a line, for uninstall.cmake. See
# HACKING.md, Packages. The top CMakeLists.txt sets crectangle_install_dirs.
cmake_policy(VERSION 3.25)
if(NOT "$ENV{CRECTANGLE_STAGING}" STREQUAL "")
  return()
elseif(NOT DEFINED crectangle_made_dirs) # the first step
  # The directories files go to and their parents that do not exist yet,
  # and those that the last install made and this one fills again.
  set(crectangle_made_dirs "")
  set(last_made "")
  if(EXISTS "${crectangle_install_record}")
    file(STRINGS "${crectangle_install_record}" last_made REGEX "/$" ENCODING UTF-8)
  endif()
  foreach(dir IN LISTS crectangle_install_dirs)
    set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}")
    cmake_path(ABSOLUTE_PATH path NORMALIZE)
    string(REGEX REPLACE "(.)/+$" "\\1" path "${path}")
    while(NOT EXISTS "${path}" OR "${path}/" IN_LIST last_made)
      list(APPEND crectangle_made_dirs "${path}/")
      cmake_path(GET path PARENT_PATH path)
    endwhile()
  endforeach()
  return()
endif()

set(record "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  set(file "$ENV{DESTDIR}${file}")
  cmake_path(ABSOLUTE_PATH file NORMALIZE)
  string(APPEND record "${file}\n")
endforeach()
list(REMOVE_DUPLICATES crectangle_made_dirs)
list(SORT crectangle_made_dirs)
list(REVERSE crectangle_made_dirs)
foreach(dir IN LISTS crectangle_made_dirs)
  if(IS_DIRECTORY "${dir}")
    # install() makes a directory with the mode meant less the umask.
    file(CHMOD "${dir}" PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    string(APPEND record "${dir}\n")
  endif()
endforeach()
file(WRITE "${crectangle_install_record}" "${record}")
