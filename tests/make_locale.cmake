# Compiles a locale into a folder of the build, in the byte order of the
# machine the tests run on: a big-endian tool under qemu-user cannot read
# the host's little-endian locale archive. A locale that cannot be made is
# reported, not fatal: the test that needs it then skips, or fails in CI.
#   cmake -DLOCALE=de_DE -DCHARSET=UTF-8 -DFOLDER=... [-DBIG_ENDIAN=ON] -P make_locale.cmake
set(endian_option "")
if(BIG_ENDIAN)
  set(endian_option "--big-endian")
endif()
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(
  COMMAND localedef ${endian_option} -i "${LOCALE}" -f "${CHARSET}" "${FOLDER}/${LOCALE}.${CHARSET}"
  RESULT_VARIABLE status
  OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(STATUS "localedef could not make ${LOCALE}.${CHARSET} (install locales): ${errors}")
endif()
