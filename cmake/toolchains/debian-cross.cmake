# What every cross build shares, with Debian's cross compilers
# (<triple>-g++, or <triple>-g++-posix for MinGW-w64). The toolchain file of
# a target sets CROSS_TRIPLE (aarch64-linux-gnu), CMAKE_SYSTEM_NAME,
# CMAKE_SYSTEM_PROCESSOR, CROSS_COMPILER_SUFFIX where the compiler's name
# has one, and, where its binaries do not run on this machine,
# CMAKE_CROSSCOMPILING_EMULATOR, then includes this. Linked statically, so
# the binaries need no foreign libraries to run.
set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc${CROSS_COMPILER_SUFFIX})
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++${CROSS_COMPILER_SUFFIX})
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
