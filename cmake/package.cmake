# SPDX-License-Identifier: Zlib
# Debian packages through CPack (scripts/package.sh runs it): belmoko, the game with the demo,
# the pack tool and the manual pages, and libko-dev, the library to build on.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME belmoko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installs into the staging tree through DESTDIR, so the desktop entry names the real prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE belmoko)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME belmoko)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Found at run time, not through the binaries: the Japanese faces of the texts and a General
# MIDI soundfont for the music.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, timgm6mb-soundfont | sf2-soundfont-gm")
set(CPACK_COMPONENT_GAME_DESCRIPTION
"small action game with a princess and her three followers
A princess, steered with the arrow keys, walks through a world of sixteen
rooms with three followers who keep near her. Her swing sends a follower
flying into the walkers, the shooter and the sentry of each room.
.
The package also holds kodemo, a tour of the effects, transitions, text and
sound of the game library, and kopack, which builds, lists and unpacks the
library's image packs (from BMP and PNG files) and sound packs.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libko-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# A static library: what it links against is needed by whoever builds on it.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "libsdl2-dev, libfreetype-dev, libfontconfig-dev, libfluidsynth-dev, pkgconf | pkg-config")
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, timgm6mb-soundfont | sf2-soundfont-gm")
set(CPACK_COMPONENT_DEV_DESCRIPTION
"game library for small fixed-resolution 2D games (development files)
The ko library gives a small 2D game one window with a main loop and frame
pacing, numbered image objects on 16-bit surfaces with colour-keyed blits,
screen transitions, Japanese text, software effect blitters, sound objects
with mix channels, streaming, MIDI music, keyboard and joystick state.
.
This package holds the static libraries, the headers, a CMake package for
find_package(ko), a pkg-config file and the guide and reference.")

include(CPack)
