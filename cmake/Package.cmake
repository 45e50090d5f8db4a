# The Debian package (./run package): what cmake --install puts under /usr, with the
# dependencies dpkg-shlibdeps finds for the executables.
set(KX_PACKAGE_CONTACT "KX7300 Viewer developers <kx7300-viewer@users.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vkx7300)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_CONTACT "${KX_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for KX7300 weighing indicators")
# Debian shows the long description as it is: every line at most 79 characters (80 with the
# space dpkg puts in front).
set(CPACK_PACKAGE_DESCRIPTION
    "The KX7300 Viewer shows a KX7300 weighing indicator's front panel live over a\n"
    "serial line or TCP, reads, edits and writes back its configuration, calibrates\n"
    "it, logs its weight on a chart and finds indicators on the network. The package\n"
    "includes kx7300-sim, a simulated indicator to try the viewer without an\n"
    "instrument.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's platform plug-ins (xcb, offscreen) come with libqt6gui6, a library dependency;
# a Wayland session uses its own plug-in when it is there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")

include(CPack)
