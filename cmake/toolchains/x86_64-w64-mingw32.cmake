# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-
# x86-64-posix); CMake and the tests run the binaries under Wine
# (cmake/wine_run, with a Wine prefix of its own in the build folder).
set(CROSS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CROSS_COMPILER_SUFFIX -posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../wine_run ${CMAKE_BINARY_DIR}/wine)
# Without the compiler, one line that says what to install rather than
# CMake's own "compiler not found".
find_program(STRATEGY_BATCH_MINGW_COMPILER ${CROSS_TRIPLE}-g++${CROSS_COMPILER_SUFFIX})
if(NOT STRATEGY_BATCH_MINGW_COMPILER)
  message(FATAL_ERROR
          "The Windows build needs MinGW-w64: install g++-mingw-w64-x86-64-posix (Debian, Ubuntu)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
