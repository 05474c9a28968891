# Installation: the game with its pictures and map, the tools, and the library as a CMake
# package (find_package(ko)) and a pkg-config file for people who build on it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KO_GAME_DIR ${CMAKE_INSTALL_LIBDIR}/belmoko)

# Headers keep their folder layout, so "platform/surface.h" works the same installed.
install(DIRECTORY src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ko
        FILES_MATCHING PATTERN "*.h" PATTERN "game" EXCLUDE PATTERN "main" EXCLUDE)
target_include_directories(ko PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/ko>)

install(TARGETS ko ko_main EXPORT koTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT koTargets NAMESPACE ko:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ko)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pkg/koConfig.cmake.in
  ${CMAKE_BINARY_DIR}/koConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ko)
install(FILES ${CMAKE_BINARY_DIR}/koConfig.cmake DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ko)

configure_file(${CMAKE_CURRENT_LIST_DIR}/pkg/ko.pc.in ${CMAKE_BINARY_DIR}/ko.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/ko.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The game keeps its pictures beside the executable and reads the map from the folder it
# starts in, so the launcher starts it in the game's own folder.
install(TARGETS belmoko RUNTIME DESTINATION ${KO_GAME_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/BMP DESTINATION ${KO_GAME_DIR} OPTIONAL)
install(FILES ${CMAKE_BINARY_DIR}/map_data.txt ${CMAKE_BINARY_DIR}/MAIN.bmp
        DESTINATION ${KO_GAME_DIR} OPTIONAL)
# Desktop menus: the same icon as the window's, and an entry that runs the launcher.
install(FILES ${CMAKE_BINARY_DIR}/belmoko.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps OPTIONAL)
# The entry names the launcher by its full path, known only when installing (--prefix).
configure_file(${CMAKE_CURRENT_LIST_DIR}/pkg/belmoko.desktop.in ${CMAKE_BINARY_DIR}/belmoko.desktop.in
               @ONLY)
install(CODE "
  set(KO_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${CMAKE_BINARY_DIR}/belmoko.desktop.in\" \"${CMAKE_BINARY_DIR}/belmoko.desktop\")
  file(INSTALL \"${CMAKE_BINARY_DIR}/belmoko.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")")
configure_file(${CMAKE_CURRENT_LIST_DIR}/pkg/belmoko.sh.in ${CMAKE_BINARY_DIR}/belmoko-launch @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/belmoko-launch DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME belmoko)
# The demo loads its sounds from beside its executable; bin/ gets a link to it (the library
# finds its folder through the link's target).
if(TARGET kodemo)
  install(TARGETS kodemo RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/kodemo)
  install(FILES ${CMAKE_BINARY_DIR}/demo_blip.wav ${CMAKE_BINARY_DIR}/demo_chime.wav
          ${CMAKE_BINARY_DIR}/demo_tune.mid DESTINATION ${CMAKE_INSTALL_LIBDIR}/kodemo OPTIONAL)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${CMAKE_INSTALL_LIBDIR}/kodemo/kodemo
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kodemo\" SYMBOLIC)")
endif()

# The README's links name docs/..., so the documents keep that folder.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/guide.md docs/reference.md docs/switches.md docs/formats.md docs/screenshot.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs OPTIONAL)
