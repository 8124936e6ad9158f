# cmake -DGROFF=<groff> -DPAGE=<page> -P check_page.cmake
# Fails when groff warns of anything on the page: a request it does not
# know, a line it cannot break, an escape that means nothing.
execute_process(COMMAND "${GROFF}" -man -ww -z "${PAGE}" RESULT_VARIABLE status
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff warns of ${PAGE}:\n${warnings}")
endif()
