# Cross-compiles a 32-bit Windows build with Debian's MinGW-w64 and runs what it builds
# under Wine's 32-bit loader.
set(mingw_triplet i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
