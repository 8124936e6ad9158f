# install_gzipped(<file> <destination> [RENAME <name>])
#
# Installs <file> compressed with gzip -9n as <name>.gz (by default the
# file's own name), the way Debian wants manual pages and changelogs: the
# highest compression and no time stamp, so the package is reproducible.
# Without gzip the file is installed as it is.
find_program(STRATEGY_BATCH_GZIP gzip)

function(install_gzipped file destination)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "RENAME" "")
  if(NOT arg_RENAME)
    get_filename_component(arg_RENAME "${file}" NAME)
  endif()
  if(NOT STRATEGY_BATCH_GZIP)
    install(FILES "${file}" DESTINATION "${destination}" RENAME "${arg_RENAME}")
    return()
  endif()
  set(plain "${PROJECT_BINARY_DIR}/gzipped/${destination}/${arg_RENAME}")
  set(compressed "${plain}.gz")
  add_custom_command(
    OUTPUT "${compressed}"
    COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${plain}"
    COMMAND "${STRATEGY_BATCH_GZIP}" -9nf "${plain}"
    DEPENDS "${file}"
    COMMENT "Compressing ${arg_RENAME}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${destination}_${arg_RENAME}" target)
  add_custom_target(${target} ALL DEPENDS "${compressed}")
  install(FILES "${compressed}" DESTINATION "${destination}")
endfunction()
