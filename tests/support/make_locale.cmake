# Compiles a locale such as de_DE.UTF-8 into `folder` when configuring, in
# the byte order of the machine the tests run on: a big-endian tool under
# qemu-user cannot read the host's little-endian locale archive. Sets
# `made` to whether the locale is there.
function(make_locale locale folder made)
  if(EXISTS "${folder}/${locale}/LC_NUMERIC")
    set(${made} ON PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^([^.]+)\\.(.+)$" parts "${locale}")
  set(endian_option "")
  if(CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
    set(endian_option "--big-endian")
  endif()
  find_program(STRATEGY_BATCH_LOCALEDEF localedef)
  if(STRATEGY_BATCH_LOCALEDEF)
    file(MAKE_DIRECTORY "${folder}")
    execute_process(
      COMMAND "${STRATEGY_BATCH_LOCALEDEF}" ${endian_option} -i "${CMAKE_MATCH_1}" -f
              "${CMAKE_MATCH_2}" "${folder}/${locale}"
      OUTPUT_QUIET ERROR_QUIET)
  endif()
  # localedef warns with status 1 and still writes the locale.
  if(EXISTS "${folder}/${locale}/LC_NUMERIC")
    set(${made} ON PARENT_SCOPE)
  else()
    set(${made} OFF PARENT_SCOPE)
  endif()
endfunction()
