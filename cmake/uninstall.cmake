# cmake -DFILES=<install_files.txt> -DMADE=<install_made_folders.txt>
#       -DLAST=<install_destdir.txt> -DMANIFEST=<install_manifest.txt>
#       -P uninstall.cmake
# Removes every file that the last install from this build folder put down,
# as the install listed them itself (record_folders.cmake), under the
# DESTDIR and prefix that it noted in LAST; then each folder that an install
# under that same DESTDIR made once it is empty, the deepest first. A file
# that the install wrote over is the install's. A folder that was there
# before, the prefix among them, stays, as does anything else in it.
#
# A made folder that is removed leaves the record, so that a folder of that
# name that the user makes later is the user's. One that is not empty stays
# in the record, so that a later uninstall removes it once it is: when it
# holds files of an earlier install into another prefix, that install's
# list stays too and one line names the prefix. The records of other
# DESTDIRs stay. A DESTDIR set now changes nothing: the install said where
# it went.
#
# A build folder whose last install came before the install kept its own
# list has only CMake's manifest, which stands in for the list.
cmake_policy(VERSION 3.25)
if(NOT EXISTS "${LAST}")
  message(FATAL_ERROR "nothing to remove: nothing was installed from this build folder "
                      "(run cmake --install first)")
endif()
file(READ "${LAST}" last)
string(FIND "${last}" "\t" tab)
if(tab LESS 0)
  set(destdir "${last}")
  set(prefix "")
else()
  string(SUBSTRING "${last}" 0 ${tab} destdir)
  math(EXPR start "${tab} + 1")
  string(SUBSTRING "${last}" ${start} -1 prefix)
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

# Splits a line of the list or of the record into its DESTDIR, prefix and
# path; a line of two fields, as an earlier record wrote it, has no prefix
# and the path as it is on disk.
function(split_line line)
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields count)
  if(count EQUAL 3)
    list(GET fields 0 line_destdir)
    list(GET fields 1 line_prefix)
    list(GET fields 2 line_path)
    set(on_disk "${line_destdir}${line_path}")
  elseif(count EQUAL 2)
    list(GET fields 0 line_destdir)
    set(line_prefix "")
    list(GET fields 1 on_disk)
  else()
    set(line_destdir "")
    set(line_prefix "")
    set(on_disk "")
  endif()
  set(line_destdir "${line_destdir}" PARENT_SCOPE)
  set(line_prefix "${line_prefix}" PARENT_SCOPE)
  set(on_disk "${on_disk}" PARENT_SCOPE)
endfunction()

# The files: those of the last install go, the others' stay listed.
set(listed "")
if(EXISTS "${FILES}")
  file(STRINGS "${FILES}" listed)
elseif(EXISTS "${MANIFEST}")
  file(STRINGS "${MANIFEST}" manifest)
  foreach(file IN LISTS manifest)
    list(APPEND listed "${destdir}\t${prefix}\t${file}")
  endforeach()
endif()
set(other_files "")
foreach(line IN LISTS listed)
  split_line("${line}")
  if(line_destdir STREQUAL destdir AND line_prefix STREQUAL prefix)
    if(EXISTS "${on_disk}" OR IS_SYMLINK "${on_disk}")
      file(REMOVE "${on_disk}")
      message(STATUS "removed ${on_disk}")
    endif()
  else()
    list(APPEND other_files "${line}")
  endif()
endforeach()
if(other_files)
  list(JOIN other_files "\n" text)
  file(WRITE "${FILES}" "${text}\n")
else()
  file(REMOVE "${FILES}")
endif()

# The folders under the same DESTDIR, the deepest first: a folder comes
# after the folders above it in the record.
set(lines "")
if(EXISTS "${MADE}")
  file(STRINGS "${MADE}" lines)
endif()
set(reversed "${lines}")
list(REVERSE reversed)
set(gone "")
set(kept_prefixes "")
foreach(line IN LISTS reversed)
  split_line("${line}")
  if(NOT line_destdir STREQUAL destdir)
    continue()
  endif()
  if(NOT IS_DIRECTORY "${on_disk}")
    list(APPEND gone "${line}")
    continue()
  endif()
  file(GLOB left "${on_disk}/*" "${on_disk}/.*")
  if(left)
    list(APPEND kept_prefixes "${line_prefix}")
  else()
    file(REMOVE_RECURSE "${on_disk}")
    message(STATUS "removed the empty folder ${on_disk}")
    list(APPEND gone "${line}")
  endif()
endforeach()
set(record "")
foreach(line IN LISTS lines)
  if(NOT line IN_LIST gone)
    list(APPEND record "${line}")
  endif()
endforeach()
if(record)
  list(JOIN record "\n" text)
  file(WRITE "${MADE}" "${text}\n")
else()
  file(REMOVE "${MADE}")
endif()

# A prefix other than the last install's whose folders stay because an
# earlier install's files are still in them.
list(REMOVE_DUPLICATES kept_prefixes)
list(REMOVE_ITEM kept_prefixes "${prefix}" "")
foreach(held IN LISTS kept_prefixes)
  foreach(line IN LISTS other_files)
    split_line("${line}")
    if(line_destdir STREQUAL destdir AND line_prefix STREQUAL held AND EXISTS "${on_disk}")
      message(NOTICE "uninstall: ${destdir}${held} still holds files of an earlier install; "
                     "its folders stay recorded")
      break()
    endif()
  endforeach()
endforeach()
