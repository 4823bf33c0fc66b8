# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building the Windows programs with Debian's mingw-w64 (posix threads:
# std::thread and std::mutex need them). TABULIFT_WINDOWS_PREFIX holds the
# libraries built for Windows (scripts/build-windows.sh), TABULIFT_WINDOWS_QT
# Qt for Windows (scripts/build-qt-windows.sh); programs run through wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${TABULIFT_WINDOWS_PREFIX} ${TABULIFT_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe with no DLLs beside it: the C++ runtime and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The zip's programs without their symbol tables.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)

# pkg-config (libmdb.pc) looks only at the Windows libraries. The compiler
# checks read this file again in projects of their own, where the prefix is
# passed on too; the environment they share must not lose it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TABULIFT_WINDOWS_PREFIX TABULIFT_WINDOWS_QT)
if(TABULIFT_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${TABULIFT_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
