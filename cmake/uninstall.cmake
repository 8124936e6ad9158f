# cmake -DMANIFEST=<install_manifest.txt> -DMADE=<install_made_folders.txt>
#       -P uninstall.cmake
# Removes every file that the last install from this build folder put down,
# as its manifest lists them, then each folder that an install from here
# made (record_folders.cmake noted them) once it is empty, the deepest
# first. A folder that was there before, the prefix among them, stays, as
# does anything else in it.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to remove: ${MANIFEST} does not exist (run cmake --install first)")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    file(REMOVE "${file}")
    message("removed ${file}")
  endif()
endforeach()

set(made "")
if(EXISTS "${MADE}")
  file(STRINGS "${MADE}" made)
endif()
# A folder comes after the folders above it in the record: backwards, each
# is removed before its parent.
list(REVERSE made)
foreach(folder IN LISTS made)
  if(IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
      message("removed the empty folder ${folder}")
    endif()
  endif()
endforeach()
file(REMOVE "${MADE}")
