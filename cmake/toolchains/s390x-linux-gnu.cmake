# Cross build for big-endian s390x (g++-s390x-linux-gnu); CMake and the
# tests run the binaries through qemu-user.
set(CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
