# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, the posix-threads compilers (the
# win32-threads ones lack std::mutex, which GoogleTest needs). Programs built here run under
# Wine, which CTest uses to run them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
find_program(COBBLEBY_WINE NAMES wine wine64)
if(COBBLEBY_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${COBBLEBY_WINE})
endif()
