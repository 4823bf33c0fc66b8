# SPDX-License-Identifier: GPL-3.0-or-later
# tabulift-cli-<version>-win64.zip: the two programs (no DLLs), the example
# database, the German read-me and the licences.
set(TABULIFT_ZIP_NAME tabulift-cli-${PROJECT_VERSION}-win64)
set(TABULIFT_ZIP_DIR ${PROJECT_BINARY_DIR}/${TABULIFT_ZIP_NAME})
add_custom_target(tabulift_windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TABULIFT_ZIP_DIR} ${PROJECT_BINARY_DIR}/${TABULIFT_ZIP_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TABULIFT_ZIP_DIR}/Lizenzen
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tabulift-cli> $<TARGET_FILE:tabulift-reader>
          ${PROJECT_SOURCE_DIR}/examples/lieder.mdb ${TABULIFT_ZIP_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/LIESMICH.txt ${TABULIFT_ZIP_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${TABULIFT_ZIP_DIR}/Lizenzen/Tabulift-GPL-3.0.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/third_party/mdbtools/COPYING.LIB
          ${TABULIFT_ZIP_DIR}/Lizenzen/libmdb-LGPL-2.0.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/third_party/win-iconv/readme.txt
          ${TABULIFT_ZIP_DIR}/Lizenzen/win-iconv.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR} zip -q -r -X ${TABULIFT_ZIP_NAME}.zip ${TABULIFT_ZIP_NAME}
  DEPENDS tabulift-cli tabulift-reader
  VERBATIM)
