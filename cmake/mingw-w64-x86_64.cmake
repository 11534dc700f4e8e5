# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# TOHLU_WINDOWS_QT names the static Qt built for Windows by scripts/windows.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tohlu_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tohlu_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tohlu_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tohlu_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${tohlu_mingw} $ENV{TOHLU_WINDOWS_QT} ${TOHLU_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
