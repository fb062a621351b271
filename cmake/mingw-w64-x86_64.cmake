# Cross-compiles a 64-bit Windows build with Debian's MinGW-w64 and runs what it builds
# under Wine.
set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
