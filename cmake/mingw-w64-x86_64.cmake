# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 GCC (the posix thread model, whose
# libstdc++ has std::thread and std::expected). Programs are linked statically, so they run
# without MinGW's DLLs beside them; ctest runs them through Wine.
#
# TESSEL_WINDOWS_DEPS names the prefix that holds the libraries built for the target
# (scripts/build-windows-deps builds pugixml, libdeflate, utf8proc, HarfBuzz and GoogleTest there), and
# TESSEL_WINDOWS_QT the one holding Qt for Windows (scripts/build-windows-qt), whose host tools
# (moc, rcc, uic) are Debian's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Search the target's own folders for libraries and headers, the host's for programs.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(DEFINED TESSEL_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TESSEL_WINDOWS_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} ${TESSEL_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
if(DEFINED TESSEL_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TESSEL_WINDOWS_QT})
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSEL_WINDOWS_DEPS TESSEL_WINDOWS_QT)

# ctest and gtest_discover_tests start the test programs through Wine, which keeps its Windows
# folders inside the build folder and prints nothing of its own.
find_program(TESSEL_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TESSEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all ${TESSEL_WINE})
endif()
