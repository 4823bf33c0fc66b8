# SPDX-License-Identifier: GPL-3.0-or-later
# Where the programs and their files go when installed, and the .deb that
# carries them (cpack -G DEB in the build folder).

include(GNUInstallDirs)
# Debian finds a package's documents under its own name.
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tabulift)

# The reader process goes beside the programs, where they look for it.
install(TARGETS tabulift-cli tabulift-reader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian wants manual pages and the changelog compressed, without time stamps.
function(tabulift_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9 -n -c ${source} > ${output} DEPENDS ${source} VERBATIM)
endfunction()

set(TABULIFT_COMPRESSED)
foreach(page tabulift tabulift-cli tabulift-reader)
  tabulift_gzip(${PROJECT_SOURCE_DIR}/docs/${page}.1 ${CMAKE_CURRENT_BINARY_DIR}/${page}.1.gz)
  list(APPEND TABULIFT_COMPRESSED ${CMAKE_CURRENT_BINARY_DIR}/${page}.1.gz)
endforeach()
tabulift_gzip(${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_target(tabulift_compressed ALL DEPENDS ${TABULIFT_COMPRESSED} ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tabulift-cli.1.gz ${CMAKE_CURRENT_BINARY_DIR}/tabulift-reader.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES cmake/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(FILES examples/lieder.mdb DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

if(TABULIFT_BUILD_GUI)
  install(TARGETS tabulift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tabulift.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES gui/window/tabulift.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES gui/window/org.hymnora.tabulift.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 32 48 64 128 256)
    install(FILES gui/window/icons/tabulift-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tabulift.png)
  endforeach()
  install(FILES gui/window/icons/tabulift.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tabulift)
set(CPACK_PACKAGE_VENDOR Hymnora)
set(CPACK_PACKAGE_CONTACT "Hymnora Tabulift <tabulift@hymnora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Access song databases to Hymnora song files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Converts a song collection kept in a Microsoft Access database (.mdb, .accdb)\n\
into song files (.sng) of the Hymnora presentation program, one per row, with\n\
the columns mapped to the song's fields mostly by themselves. A window\n\
(tabulift) and a command-line converter for whole collections (tabulift-cli).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link to become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window is laid out for fonts of Arial's widths.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
# Qt's dialogs in the desktop's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_STRIP_FILES ON)
include(CPack)
