# Read by CPack once for each package it makes, before it stages the
# files, and in its own process, as the install steps and the packing are.
# A zip's times are DOS times, in local time: written in UTC, they are the
# same from every builder's time zone.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(ENV{TZ} UTC)
endif()
# The source archive is staged from the tree's files (source-files.cmake).
if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
  set(CPACK_INSTALL_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/source-files.cmake")
endif()
# A tarball's top folder is staged as a directory of its own, not only as
# the prefix of its members' names, so that the archive holds an entry for
# it too, with the time and mode of the rest (finish-staging.cmake sets them).
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/${CPACK_PACKAGE_FILE_NAME}")
endif()
# CPack's archive library converts file names by the locale in the
# environment when it packs: under POSIX (what `env -i` gives) or a locale
# the machine has not generated, it cannot read a staged file whose path
# (the build tree's) is not ASCII. The packing takes
# C.UTF-8, which the C library always has, whatever the builder's locale.
set(ENV{LC_ALL} C.UTF-8)
