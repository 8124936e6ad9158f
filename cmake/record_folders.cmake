# Run by the install, with `step` set:
#   before: before it puts anything down, with `folders` (the install's
#           folders, relative to its prefix) and `record` (a file of the
#           build folder) set. Adds to the record each folder of that path,
#           below the prefix, that is not there yet, under the install's
#           DESTDIR, so that uninstall.cmake removes only what an install
#           made, and each root keeps a record of its own. A folder that was
#           there before the first install into that root, empty or not, is
#           never recorded.
#   after:  once everything is down, with `last` and `files` (files of the
#           build folder) set: notes in `last` the install's DESTDIR and
#           prefix, made absolute, so that uninstall removes the files where
#           they went, and in `files` the files that this install put down,
#           in place of those of an earlier install into the same root.
#           CMake writes install_manifest.txt only after this, and anything
#           else that installs from the build folder (a package's staging
#           install) writes it anew, so the install keeps its own list.
# A package's staging install does neither.
#
# A line of the record, and of the list of files, is the DESTDIR, a tab,
# the prefix, a tab, and a folder or file as the install named it (without
# the DESTDIR). A relative prefix is taken from the folder where
# cmake --install runs, as the install itself takes it.
cmake_policy(VERSION 3.25)
set(destdir "$ENV{DESTDIR}")
if(destdir)
  get_filename_component(destdir "${destdir}" ABSOLUTE BASE_DIR "$ENV{PWD}")
endif()
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(root "${destdir}${prefix}")
if(root MATCHES "/_CPack_Packages/")
  return()
endif()
set(tag "${destdir}\t${prefix}\t")
if(step STREQUAL "after")
  file(WRITE "${last}" "${destdir}\t${prefix}")
  set(lines "")
  if(EXISTS "${files}")
    file(STRINGS "${files}" lines)
  endif()
  set(kept "")
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${tag}" at)
    if(NOT at EQUAL 0)
      list(APPEND kept "${line}")
    endif()
  endforeach()
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND kept "${tag}${file}")
  endforeach()
  list(REMOVE_DUPLICATES kept)
  list(JOIN kept "\n" text)
  file(WRITE "${files}" "${text}\n")
  return()
endif()
set(lines "")
if(EXISTS "${record}")
  file(STRINGS "${record}" lines)
endif()
foreach(folder IN LISTS folders)
  set(path "${prefix}")
  string(REPLACE "/" ";" parts "${folder}")
  foreach(part IN LISTS parts)
    string(APPEND path "/${part}")
    set(line "${tag}${path}")
    if(NOT IS_DIRECTORY "${destdir}${path}" AND NOT line IN_LIST lines)
      list(APPEND lines "${line}")
    endif()
  endforeach()
endforeach()
list(JOIN lines "\n" text)
file(WRITE "${record}" "${text}\n")
