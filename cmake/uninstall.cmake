# cmake -DMANIFEST=<install_manifest.txt> -P uninstall.cmake
# Removes every file that the last install from this build folder put down,
# as its manifest lists them, then each folder that this left empty below
# the folder that all of them share (the prefix of that install), which
# stays, as does anything else in it.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to remove: ${MANIFEST} does not exist (run cmake --install first)")
endif()
file(STRINGS "${MANIFEST}" installed)
if(NOT installed)
  return()
endif()

# The folder that every installed file lies under.
list(GET installed 0 prefix)
get_filename_component(prefix "${prefix}" DIRECTORY)
foreach(file IN LISTS installed)
  string(LENGTH "${prefix}/" length)
  string(SUBSTRING "${file}" 0 ${length} start)
  while(NOT start STREQUAL "${prefix}/")
    get_filename_component(prefix "${prefix}" DIRECTORY)
    string(LENGTH "${prefix}/" length)
    string(SUBSTRING "${file}" 0 ${length} start)
  endwhile()
endforeach()

foreach(file IN LISTS installed)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    file(REMOVE "${file}")
    message("removed ${file}")
  endif()
endforeach()
# Each file's folder, then its parents while they are empty, up to the prefix.
foreach(file IN LISTS installed)
  get_filename_component(folder "${file}" DIRECTORY)
  string(LENGTH "${prefix}" prefix_length)
  string(LENGTH "${folder}" folder_length)
  while(folder_length GREATER prefix_length AND IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${folder}")
    message("removed the empty folder ${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
    string(LENGTH "${folder}" folder_length)
  endwhile()
endforeach()
