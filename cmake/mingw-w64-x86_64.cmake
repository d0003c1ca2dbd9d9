# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread variant, so that
# std::thread and std::mutex work), every program linked statically: no DLL beside the .exe.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VKT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VKT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VKT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VKT_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VKT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Wide-character file names and the W functions of the Win32 API throughout.
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE")
