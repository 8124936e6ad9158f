# Cross build for 64-bit ARM (g++-aarch64-linux-gnu); CMake and the tests
# run the binaries through qemu-user.
set(CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
