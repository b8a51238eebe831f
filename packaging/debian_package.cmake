# `cpack -G DEB` in a build folder makes one package, tarvik, with the four programs and all
# that packaging/ installs, for the prefix /usr.
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VENDOR "The Tarvik developers")
set(CPACK_PACKAGE_CONTACT "The Tarvik developers <support@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "software for Tarvik USB acceleration sensors")
set(CPACK_PACKAGE_DESCRIPTION
    "Desktop software for the Tarvik family of USB acceleration sensors:
Logwell records the acceleration and tilt of a sensor at an interval into a
record file, Slantra shows its counts and tilt angles, Quavern shows live
acceleration traces and saves, opens and records report logs, and tarvik reads
and sets the sensors from the shell. Every program also runs on simulated
sensors. A udev rule gives the user at the seat access to the sensors.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The udev directory may be absolute (from udev's pkg-config file); DESTDIR keeps it inside the
# package instead of the build machine's root. With DESTDIR, CPack installs to
# CPACK_INSTALL_PREFIX.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.example.com/tarvik/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plug-ins Qt loads at run time, which no library dependency names: the SVG icon engine for the
# program icons and the platform plug-ins that open the windows.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
                                       ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
