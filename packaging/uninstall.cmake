# The uninstall target: cmake -D MANIFEST=<build>/install_manifest.txt -P uninstall.cmake
# Removes the files that the build's last install put down, as CMake
# listed them in install_manifest.txt, and says so; directories stay.
# CPack's staging writes that list too.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} not found, so this build was not installed")
endif()
file(STRINGS "${MANIFEST}" files ENCODING UTF-8)
foreach(file IN LISTS files)
  cmake_path(SET file NORMALIZE "$ENV{DESTDIR}${file}")
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  else()
    message(STATUS "Already gone: ${file}")
  endif()
endforeach()
