# Read by CPack once for each package it makes, before it stages the
# files, and in its own process, as the install steps and the packing are.
#
# The install steps record what an install put down, for the uninstall
# target; CRECTANGLE_STAGING tells them that this is CPack staging a
# package instead.
set(ENV{CRECTANGLE_STAGING} "${CPACK_GENERATOR}")
# A zip's times are DOS times, in local time: written in UTC, they are the
# same from every builder's time zone.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(ENV{TZ} UTC)
endif()
# A tarball's top folder is staged as a directory of its own, not only as
# the prefix of its members' names, so that the archive holds an entry for
# it too, with the time and mode of the rest (stage.cmake sets them).
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  if(CPACK_INSTALLED_DIRECTORIES) # the source archive: the source tree
    set(CPACK_INSTALLED_DIRECTORIES "${CPACK_CRECTANGLE_SOURCE_DIR};/${CPACK_PACKAGE_FILE_NAME}")
  else()
    set(CPACK_PACKAGING_INSTALL_PREFIX "/${CPACK_PACKAGE_FILE_NAME}")
  endif()
endif()
# CPack's archive library converts file names by the locale in the
# environment when it packs: under POSIX (what `env -i` gives) or a locale
# the machine has not generated, the Debian generator cannot read a staged
# file whose path (the build tree's) is not ASCII. The packing takes
# C.UTF-8, which the C library always has, whatever the builder's locale.
set(ENV{LC_ALL} C.UTF-8)
