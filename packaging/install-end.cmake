# Run at install time after every file is installed (not when CPack stages
# a package, whose modes finish-staging.cmake sets): gives the directories this
# install made their mode, and writes crectangle_install_record, a CMake
# script that sets the files this install put down and the directories it
# made, for the uninstall target (uninstall.cmake).
cmake_policy(VERSION 3.25)
if(NOT "$ENV{CRECTANGLE_STAGING}" STREQUAL "")
  return()
endif()

set(files "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  set(file "$ENV{DESTDIR}${file}")
  cmake_path(ABSOLUTE_PATH file NORMALIZE)
  list(APPEND files "${file}")
endforeach()
# install() makes directories with the mode meant less the umask: they get
# the mode meant, 0755.
set(dirs "")
foreach(dir IN LISTS crectangle_made_dirs)
  if(IS_DIRECTORY "${dir}")
    file(CHMOD "${dir}" PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    list(APPEND dirs "${dir}")
  endif()
endforeach()
file(WRITE "${crectangle_install_record}" "\
# What the last install of this build put down (install-end.cmake).
set(crectangle_installed_files [==[${files}]==])
set(crectangle_installed_dirs [==[${dirs}]==])
")
