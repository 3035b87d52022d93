# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread).
# The toolchain script copies this file into its cache, so Qt's own toolchain, which loads it
# again for every later build, never depends on a checkout that may be gone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The cache's own libraries (libjpeg, SQLite, GoogleTest, Benchmark) sit beside this file.
get_filename_component(brevane_windows_cache "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${brevane_windows_cache}/sysroot" "${brevane_windows_cache}/qt")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
