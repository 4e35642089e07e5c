# An install's first step, CPack's staging's too: makes the directories
# the install puts files in (crectangle_install_dirs, below the prefix)
# and their missing parents with CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS,
# which install() would give them less the umask. A directory that exists
# keeps its mode.
foreach(dir IN LISTS crectangle_install_dirs)
  set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}")
  cmake_path(ABSOLUTE_PATH path NORMALIZE)
  set(missing "")
  while(NOT EXISTS "${path}")
    list(PREPEND missing "${path}")
    cmake_path(GET path PARENT_PATH path)
  endwhile()
  foreach(path IN LISTS missing)
    file(MAKE_DIRECTORY "${path}")
    file(CHMOD "${path}" PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  endforeach()
endforeach()
