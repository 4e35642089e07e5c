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
# The source archive is staged from the tree's files (source-files.cmake).
if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
  set(CPACK_INSTALL_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/source-files.cmake")
endif()
