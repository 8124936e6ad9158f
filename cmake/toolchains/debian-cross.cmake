# What every cross build shares, with Debian's cross compilers
# (<triple>-g++, or <triple>-g++-posix for MinGW-w64). The toolchain file of
# a target sets CROSS_TRIPLE (aarch64-linux-gnu), CMAKE_SYSTEM_NAME,
# CMAKE_SYSTEM_PROCESSOR, CROSS_COMPILER_SUFFIX where the compiler's name
# has one, and, where its binaries do not run on this machine, either
# CROSS_QEMU, the qemu-user that runs them, or CMAKE_CROSSCOMPILING_EMULATOR
# (Wine), then includes this.
#
# Under qemu-user the binaries are linked to the target's shared libraries,
# which Debian's cross compiler brings in /usr/<triple> and qemu is pointed
# at (-L): a static GoogleTest would make the linker warn about the
# getaddrinfo of its unused result streaming. The rest is linked
# statically, so that it needs no foreign libraries: the Windows programs,
# and the 32-bit x86 ones, which this machine runs without an emulator on
# its own 64-bit loader, as their arithmetic is measured.
if(CROSS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_QEMU} -L /usr/${CROSS_TRIPLE})
else()
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc${CROSS_COMPILER_SUFFIX})
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++${CROSS_COMPILER_SUFFIX})
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
