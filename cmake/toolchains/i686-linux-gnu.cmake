# Cross build for 32-bit x86 (g++-i686-linux-gnu); an x86-64 Linux kernel
# runs the binaries as they are.
set(CROSS_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
