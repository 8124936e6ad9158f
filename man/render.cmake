# cmake -DGROFF=<groff> -DPAGE=<page> -DOUTPUT=<text> -P render.cmake
# The page in plain ASCII as a terminal shows it, without bold or
# underlining, on lines long enough that no sentence wraps or hyphenates.
execute_process(COMMAND "${GROFF}" -man -Tascii -rLL=1000n -rHY=0 -P-c -P-b -P-u -P-o "${PAGE}"
                OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not render ${PAGE}")
endif()
