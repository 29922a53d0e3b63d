# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and Qt need). Used for building Qt itself and, through Qt's own toolchain
# file, for building Tyngdlek.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TYNGDLEK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TYNGDLEK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TYNGDLEK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TYNGDLEK_MINGW}-windres)

# Headers, libraries and CMake packages of the target come from the MinGW tree only, never
# from the Linux host; programs (moc, rcc, windres) run on the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TYNGDLEK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
