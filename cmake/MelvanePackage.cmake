# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build folder, after the build. Its dependencies come
# from the binaries (dpkg-shlibdeps), plus the Qt plug-ins the program loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME melvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Melvane developers <developers@melvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lead songs from a screen with their words and chords")
set(CPACK_PACKAGE_DESCRIPTION [[
Melvane keeps a library of songs with their words and chords in one
database file, builds set lists from it and performs them song by song
in a full-screen view. It transposes chords, prints songs and exports
them.

The package also holds Tarnwick, the program's file browser control
library, with its header and CMake package.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
# A library on a PostgreSQL server needs Qt's driver for it; a library file does not. The band
# view over https makes its certificate with the openssl program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, openssl")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The control library lies in the linker's own folder: its cache is renewed by trigger.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
include(CPack)
