# SPDX-License-Identifier: Zlib
# Installation: the game with its pictures and map, icons, desktop entry and metainfo
# (component "game"), the pack tool and the demo with its sounds (component "tools"), and the
# library as a CMake package (find_package(ko)) and a pkg-config file for people who build on
# it (component "dev"). debian/*.install split the same tree into the Debian packages.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Debian puts games in games/, their programs in lib/games/ and their data in share/games/.
option(KO_DEBIAN_LAYOUT "Install games where Debian puts them (games/, lib/games/, share/games/)" OFF)
if(KO_DEBIAN_LAYOUT)
  set(_ko_games games)
  set(_ko_gamelib lib/games)
  set(_ko_gamedata ${CMAKE_INSTALL_DATADIR}/games)
  set(_ko_gamedoc ${CMAKE_INSTALL_DATADIR}/doc/belmoko)
  set(_ko_devdoc ${CMAKE_INSTALL_DATADIR}/doc/libko-dev)
else()
  set(_ko_games ${CMAKE_INSTALL_BINDIR})
  set(_ko_gamelib ${CMAKE_INSTALL_LIBDIR})
  set(_ko_gamedata ${CMAKE_INSTALL_DATADIR})
  set(_ko_gamedoc ${CMAKE_INSTALL_DOCDIR})
  set(_ko_devdoc ${CMAKE_INSTALL_DOCDIR})
endif()
# All relative to the prefix: the launcher's own games folder, the real programs with links to
# their data beside them, the data, and the documents.
set(KO_INSTALL_GAMESDIR ${_ko_games})
set(KO_GAME_DIR ${_ko_gamelib}/belmoko)
set(KO_GAME_DATADIR ${_ko_gamedata}/belmoko)
set(KO_TOOLS_DATADIR ${CMAKE_INSTALL_DATADIR}/ko-tools)
set(KO_GAME_DOCDIR ${_ko_gamedoc})
set(KO_DEV_DOCDIR ${_ko_devdoc})

# "a/b" to "c/d" as "../../c/d": links and the launcher stay right wherever the prefix is.
function(_ko_relative out from to)
  file(RELATIVE_PATH rel /ko-prefix/${from} /ko-prefix/${to})
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

# A relative symbolic link inside the installed tree (DESTDIR staging included).
function(_ko_install_link component linkdir name target)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${linkdir}\")
    file(CREATE_LINK \"${target}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${linkdir}/${name}\"
         SYMBOLIC)" COMPONENT ${component})
endfunction()

# ---- the library ---------------------------------------------------------------------------

# Only the public API is installed, as <ko/...>: the module headers and the generated CP932
# table they use. The library's own headers stay in the tree.
install(DIRECTORY include/ko DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev
        FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_BINARY_DIR}/generated/ko/cp932_table.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ko COMPONENT dev)
target_include_directories(ko PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

install(TARGETS ko ko_main EXPORT koTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(EXPORT koTargets NAMESPACE ko:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ko COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pkg/koConfig.cmake.in
  ${CMAKE_BINARY_DIR}/koConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ko)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/koConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/koConfig.cmake ${CMAKE_BINARY_DIR}/koConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ko COMPONENT dev)

# The pkg-config file names the prefix it is installed under (known only when installing:
# --prefix), so that pkg-config sees /usr/include and /usr/lib as the system paths they are.
set(KO_PC_PREFIX "@KO_PC_PREFIX@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/pkg/ko.pc.in ${CMAKE_BINARY_DIR}/ko.pc.in @ONLY)
install(CODE "
  file(READ \"${CMAKE_BINARY_DIR}/ko.pc.in\" pc)
  string(REPLACE \"@KO_PC_PREFIX@\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/ko.pc\" \"\${pc}\")
  file(INSTALL \"${CMAKE_BINARY_DIR}/ko.pc\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")"
  COMPONENT dev)

# The README speaks of what is installed; its links name docs/..., so the documents keep that
# folder.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/pkg/README.dev.md DESTINATION ${KO_DEV_DOCDIR}
        RENAME README.md COMPONENT dev)
install(FILES docs/guide.md docs/reference.md docs/switches.md docs/formats.md docs/screenshot.png
        DESTINATION ${KO_DEV_DOCDIR}/docs COMPONENT dev OPTIONAL)
# The guide's worked example, with the CMakeLists.txt that builds it against the installed
# library.
install(DIRECTORY examples/minimal DESTINATION ${KO_DEV_DOCDIR}/examples COMPONENT dev)

# ---- the game ------------------------------------------------------------------------------

# The game finds its pictures (BMP/, MAIN.bmp) beside its executable; they live with the
# other data and are linked there. It reads its map from the folder it starts in: the
# launcher starts it in a per-user folder with the map linked in.
install(TARGETS belmoko RUNTIME DESTINATION ${KO_GAME_DIR} COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/BMP DESTINATION ${KO_GAME_DATADIR} COMPONENT game OPTIONAL)
install(FILES ${CMAKE_BINARY_DIR}/map_data.txt ${CMAKE_BINARY_DIR}/MAIN.bmp
        DESTINATION ${KO_GAME_DATADIR} COMPONENT game OPTIONAL)
_ko_relative(_ko_to_data ${KO_GAME_DIR} ${KO_GAME_DATADIR})
_ko_install_link(game ${KO_GAME_DIR} BMP ${_ko_to_data}/BMP)
_ko_install_link(game ${KO_GAME_DIR} MAIN.bmp ${_ko_to_data}/MAIN.bmp)

_ko_relative(KO_LAUNCH_TO_GAME ${KO_INSTALL_GAMESDIR} ${KO_GAME_DIR})
_ko_relative(KO_LAUNCH_TO_DATA ${KO_INSTALL_GAMESDIR} ${KO_GAME_DATADIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/pkg/belmoko.sh.in ${CMAKE_BINARY_DIR}/belmoko-launch @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/belmoko-launch DESTINATION ${KO_INSTALL_GAMESDIR}
        RENAME belmoko COMPONENT game)

# Desktop menus and software centres: the window's icon at every size the generator draws, an
# entry that runs the launcher, and the metainfo that lists the game.
set(KO_APP_ID org.example.belmoko)
foreach(size 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/belmoko.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game
          OPTIONAL)
endforeach()
# The entry names the launcher by its full path, known only when installing (--prefix).
configure_file(${CMAKE_CURRENT_LIST_DIR}/pkg/belmoko.desktop.in ${CMAKE_BINARY_DIR}/belmoko.desktop.in
               @ONLY)
install(CODE "
  set(KO_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${CMAKE_BINARY_DIR}/belmoko.desktop.in\" \"${CMAKE_BINARY_DIR}/${KO_APP_ID}.desktop\")
  file(INSTALL \"${CMAKE_BINARY_DIR}/${KO_APP_ID}.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")"
  COMPONENT game)
include(${CMAKE_CURRENT_LIST_DIR}/pkg/releases.cmake)
ko_releases_from_changelog(${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog KO_METAINFO_RELEASES)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pkg/belmoko.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${KO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${KO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
# What the game is and how to play it, for its documentation folder.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/pkg/README.game DESTINATION ${KO_GAME_DOCDIR}
        RENAME README COMPONENT game)

# ---- the tools -----------------------------------------------------------------------------

# The demo finds its sounds beside itself in the build folder; installed, in the tools' data
# folder, by the path from the programs' folder (so the installed tree can move).
if(TARGET kodemo)
  install(TARGETS kodemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  _ko_relative(_ko_bin_to_tools ${CMAKE_INSTALL_BINDIR} ${KO_TOOLS_DATADIR})
  # The library keeps a sound's name in 30 bytes, and the demo's names carry this path.
  string(LENGTH "${_ko_bin_to_tools}/chime.wav" _ko_sound_name)
  if(_ko_sound_name GREATER 30)
    message(FATAL_ERROR "kodemo's sounds would be named ${_ko_bin_to_tools}/chime.wav, longer "
                        "than the 30 bytes a sound's name may have: choose shorter install folders")
  endif()
  target_compile_definitions(kodemo PRIVATE KODEMO_DATA="${_ko_bin_to_tools}/")
  foreach(sound blip.wav chime.wav tune.mid)
    install(FILES ${CMAKE_BINARY_DIR}/${sound} DESTINATION ${KO_TOOLS_DATADIR} COMPONENT tools
            OPTIONAL)
  endforeach()
endif()

# ---- manual pages --------------------------------------------------------------------------

# Compressed as Debian wants them (gzip -9n: no name, no time stamp, so builds repeat).
function(_ko_gzip src out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  get_filename_component(dir ${out} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND gzip -9nc INPUT_FILE ${src} OUTPUT_FILE ${out} RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${src} into ${out}")
  endif()
endfunction()

foreach(pair belmoko.6:game kodemo.1:tools kopack.1:tools)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 page)
  list(GET pair 1 component)
  string(REGEX MATCH "[0-9]$" section ${page})
  _ko_gzip(${CMAKE_CURRENT_SOURCE_DIR}/docs/man/${page} ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endforeach()

# The licence goes with a plain installation; a Debian package carries it as its copyright file.
if(NOT KO_DEBIAN_LAYOUT)
  install(FILES LICENSE DESTINATION ${KO_GAME_DOCDIR} COMPONENT game)
endif()
