# SPDX-License-Identifier: GPL-3.0-or-later
# What Windows shows of each program (Explorer's properties, the task
# manager): name, version and product in a version resource; the window also
# gets the manifest the command line has, and its icon.
function(tabulift_version_resource target description)
  set(TABULIFT_FILE_NAME ${target})
  set(TABULIFT_DESCRIPTION ${description})
  set(rc ${PROJECT_BINARY_DIR}/resources/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

tabulift_version_resource(tabulift-cli "Tabulift auf der Kommandozeile")
tabulift_version_resource(tabulift-reader "Tabulift-Leseprogramm")
if(TABULIFT_BUILD_GUI)
  tabulift_version_resource(tabulift "Tabulift")
  target_sources(tabulift PRIVATE ${TABULIFT_WINDOWS_MANIFEST} ${PROJECT_SOURCE_DIR}/cmake/windows/icon.rc)
endif()
