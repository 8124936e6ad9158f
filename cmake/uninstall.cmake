# cmake -DMANIFEST=<install_manifest.txt> -DMADE=<install_made_folders.txt>
#       -DLAST=<install_destdir.txt> -P uninstall.cmake
# Removes every file that the last install from this build folder put down,
# as its manifest lists them, under the DESTDIR that the install noted in
# LAST; then each folder that an install into that same root made
# (record_folders.cmake noted them) once it is empty, the deepest first,
# and that root's record. A file that the install wrote over is the
# install's. A folder that was there before, the prefix among them, stays,
# as does anything else in it, and the records of other roots stay. A
# DESTDIR set now changes nothing: the install said where it went.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to remove: ${MANIFEST} does not exist (run cmake --install first)")
endif()
set(destdir "")
if(EXISTS "${LAST}")
  file(READ "${LAST}" destdir)
endif()
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  get_filename_component(asked "$ENV{DESTDIR}" ABSOLUTE BASE_DIR "$ENV{PWD}")
  if(NOT asked STREQUAL destdir)
    if(destdir)
      set(went "DESTDIR ${destdir}")
    else()
      set(went "no DESTDIR")
    endif()
    message(NOTICE "uninstall: DESTDIR=$ENV{DESTDIR} is not where the last install went: it "
                   "went to ${went}, and that is what is removed")
  endif()
endif()

file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
  set(file "${destdir}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    file(REMOVE "${file}")
    message(STATUS "removed ${file}")
  endif()
endforeach()

set(lines "")
if(EXISTS "${MADE}")
  file(STRINGS "${MADE}" lines)
endif()
set(made "")
set(kept "")
foreach(line IN LISTS lines)
  string(FIND "${line}" "\t" tab)
  set(root "")
  if(tab GREATER 0)
    string(SUBSTRING "${line}" 0 ${tab} root)
  endif()
  if(tab GREATER_EQUAL 0 AND root STREQUAL destdir)
    math(EXPR start "${tab} + 1")
    string(SUBSTRING "${line}" ${start} -1 folder)
    list(APPEND made "${folder}")
  else()
    list(APPEND kept "${line}")
  endif()
endforeach()
# A folder comes after the folders above it in the record: backwards, each
# is removed before its parent.
list(REVERSE made)
foreach(folder IN LISTS made)
  if(IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
      message(STATUS "removed the empty folder ${folder}")
    endif()
  endif()
endforeach()
if(kept)
  list(JOIN kept "\n" text)
  file(WRITE "${MADE}" "${text}\n")
else()
  file(REMOVE "${MADE}")
endif()
