# Installing (cmake --install, under /usr/local unless told otherwise) and the .deb (cpack -G DEB,
# or scripts/package). The program needs no files beside its executable but the FluidSynth module
# (found relative to it): its texts, pictures and sample song are built into it, so an installed
# copy runs under any prefix.
include(GNUInstallDirs)
# Installing and packaging take what was built (scripts/package builds first) instead of walking
# every target again, which keeps a package build to seconds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(MIRVANTA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/mirvanta)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/gz)

# Manual pages and the package changelog go out compressed, as Debian wants them.
function(mirvanta_gzip source destination)
  get_filename_component(name ${source} NAME)
  set(copy ${PROJECT_BINARY_DIR}/gz/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source})
  set_property(GLOBAL APPEND PROPERTY MIRVANTA_GZIPPED ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

install(TARGETS mirvanta-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
mirvanta_gzip(docs/man/mirvanta-tool.1 ${CMAKE_INSTALL_MANDIR}/man1)
if(MIRVANTA_BUILD_GUI)
  install(TARGETS mirvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  mirvanta_gzip(docs/man/mirvanta.1 ${CMAKE_INSTALL_MANDIR}/man1)
  # The menu entry and the file types it opens, MusicXML scores among them.
  install(FILES res/desktop/mirvanta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES res/desktop/mirvanta.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  # The user guide that F1 opens in the browser, with the pictures it shows: those of docs/, one
  # folder up from it, as in the source tree.
  install(FILES docs/manual/index.html DESTINATION ${CMAKE_INSTALL_DATADIR}/mirvanta/manual)
  file(READ docs/manual/index.html guide)
  string(REGEX MATCHALL "src=\"\\.\\./[^\"]+\"" guide_pictures "${guide}")
  list(TRANSFORM guide_pictures REPLACE "src=\"\\.\\./([^\"]+)\"" "docs/\\1")
  install(FILES ${guide_pictures} DESTINATION ${CMAKE_INSTALL_DATADIR}/mirvanta)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS docs/manual/index.html)
  # Drawn by res/art/mirvanta_artgen from the program's own icon.
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES res/desktop/icons/mirvanta-${size}.png RENAME mirvanta.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# The package's own papers. The changelog's top entry names the version being built.
file(STRINGS cmake/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^mirvanta \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog needs an entry for version ${PROJECT_VERSION}")
endif()
install(FILES cmake/debian/copyright DESTINATION ${MIRVANTA_DOC_DIR})
mirvanta_gzip(cmake/debian/changelog ${MIRVANTA_DOC_DIR})

get_property(gzipped GLOBAL PROPERTY MIRVANTA_GZIPPED)
add_custom_target(mirvanta_gzipped ALL DEPENDS ${gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirvanta)
set(CPACK_PACKAGE_CONTACT "Mirvanta developers <mirvanta@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classical guitar tutor with fingering and playback")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Mirvanta shows a piece of guitar music one measure at a time as a staff
grid, works out the string, fret and left-hand finger of every note by the
rules of classical technique, and plays the piece through FluidSynth while
an animated guitar neck shows the sounding strings and the left hand.
.
mirvanta-tool does the same work on the command line: tablature with
fingers, Standard MIDI Files and WAV rendering.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries come from dpkg-shlibdeps; the sounds and the Japanese font are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fluid-soundfont-gm, fonts-ipafont-gothic")
# Qt's own buttons and file dialogs in Japanese; xdg-open shows the user guide in the browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
include(CPack)
