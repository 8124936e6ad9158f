# Run by the install, with `step` set:
#   before: before it puts anything down, with `folders` (the install's
#           folders, relative to its prefix) and `record` (a file of the
#           build folder) set. Adds to the record each folder of that path,
#           below the prefix, that is not there yet, under the install's
#           DESTDIR, so that uninstall.cmake removes only what an install
#           made, and each root keeps a record of its own. A folder that was
#           there before the first install into that root, empty or not, is
#           never recorded.
#   after:  once everything is down, with `last` (a file of the build
#           folder) set: notes the install's DESTDIR there, made absolute,
#           so that uninstall removes the files where they went.
# A package's staging install does neither.
#
# A line of the record is the DESTDIR, a tab, and a folder as it is on disk.
cmake_policy(VERSION 3.25)
set(destdir "$ENV{DESTDIR}")
if(destdir)
  get_filename_component(destdir "${destdir}" ABSOLUTE BASE_DIR "$ENV{PWD}")
endif()
set(root "${destdir}${CMAKE_INSTALL_PREFIX}")
if(root MATCHES "/_CPack_Packages/")
  return()
endif()
if(step STREQUAL "after")
  file(WRITE "${last}" "${destdir}")
  return()
endif()
set(lines "")
if(EXISTS "${record}")
  file(STRINGS "${record}" lines)
endif()
foreach(folder IN LISTS folders)
  set(path "${root}")
  string(REPLACE "/" ";" parts "${folder}")
  foreach(part IN LISTS parts)
    string(APPEND path "/${part}")
    set(line "${destdir}\t${path}")
    if(NOT IS_DIRECTORY "${path}" AND NOT line IN_LIST lines)
      list(APPEND lines "${line}")
    endif()
  endforeach()
endforeach()
list(JOIN lines "\n" text)
file(WRITE "${record}" "${text}\n")
