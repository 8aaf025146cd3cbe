# `make package`: the Debian package build/wheelword_<version>_<arch>.deb,
# made by CPack from the install rules, installing under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wheelword)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A game for a room full of players. One window shows a wheel of sixteen"
  "sectors, a row of covered letter cells hiding one word, and a spin button."
  "A spin stops on a random sector: points, a prize, a bankrupt or a lost turn."
  "A click on a cell uncovers its letter wherever it occurs in the word. The"
  "players keep points and turns themselves. The game speaks Russian."
  ""
  "Each of the five programs, wheelword1 to wheelword5, hides its own word and"
  "has its own menu entry; a sixth, wheelword, hides a word the host types in.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WHEELWORD_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps. Qt loads its
# platform plugins at run time, where dpkg-shlibdeps cannot see them: the
# X11 one (xcb) comes with libqt6gui6, which the programs link anyway; the
# Wayland one with qt6-wayland, needed only where a Wayland session has no
# XWayland. The window's fonts come out as Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
