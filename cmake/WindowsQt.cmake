# SPDX-License-Identifier: GPL-3.0-or-later
# The window's Qt on Windows: Qt's DLLs, the plugins the window loads, Qt's
# German texts and the C++ runtime Qt's DLLs link, copied beside the programs
# in bin/ as the zip and the installation hold them, so that the tests under
# wine run the window as a user does. Qt stays in DLLs of its own, which a
# user may replace (the LGPL's terms); qt.conf tells Qt that its plugins and
# texts are in the program's folder.
set(qt ${TABULIFT_WINDOWS_QT})
set(translations /usr/share/qt6/translations) # Debian's qt6-translations-l10n
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
                OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)

# Each entry: the file's place in the program's folder = where it comes from.
set(TABULIFT_QT_SHIPPED
  Qt6Core.dll=${qt}/bin/Qt6Core.dll
  Qt6Gui.dll=${qt}/bin/Qt6Gui.dll
  Qt6Widgets.dll=${qt}/bin/Qt6Widgets.dll
  libstdc++-6.dll=${libstdcxx}
  libgcc_s_seh-1.dll=${libgcc}
  libwinpthread-1.dll=${winpthread}
  platforms/qwindows.dll=${qt}/plugins/platforms/qwindows.dll
  styles/qwindowsvistastyle.dll=${qt}/plugins/styles/qwindowsvistastyle.dll
  translations/qtbase_de.qm=${translations}/qtbase_de.qm
  qt.conf=${PROJECT_SOURCE_DIR}/cmake/windows/qt.conf)
# The window's tests only: Qt's test library and the platform without a screen.
set(TABULIFT_QT_FOR_TESTS
  Qt6Test.dll=${qt}/bin/Qt6Test.dll
  platforms/qoffscreen.dll=${qt}/plugins/platforms/qoffscreen.dll)

set(copied)
foreach(entry IN LISTS TABULIFT_QT_SHIPPED TABULIFT_QT_FOR_TESTS)
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 place)
  list(GET pair 1 origin)
  set(target ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${place})
  add_custom_command(OUTPUT ${target} COMMAND ${CMAKE_COMMAND} -E copy ${origin} ${target} DEPENDS ${origin} VERBATIM)
  list(APPEND copied ${target})
endforeach()
add_custom_target(tabulift_qt_runtime ALL DEPENDS ${copied})
add_dependencies(tabulift tabulift_qt_runtime)

# The window has no console.
set_target_properties(tabulift PROPERTIES WIN32_EXECUTABLE ON)
