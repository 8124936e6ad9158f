# Run by the install, before it puts anything down, with `folders` (the
# install's folders, relative to its prefix) and `record` (a file of the
# build folder) set: adds to the record each folder of that path, below the
# prefix, that is not there yet, so that uninstall.cmake removes only what
# an install made. A folder that was there before the first install, empty
# or not, is never recorded. A package's staging install records nothing.
cmake_policy(VERSION 3.25)
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(root MATCHES "/_CPack_Packages/")
  return()
endif()
set(made "")
if(EXISTS "${record}")
  file(STRINGS "${record}" made)
endif()
foreach(folder IN LISTS folders)
  set(path "${root}")
  string(REPLACE "/" ";" parts "${folder}")
  foreach(part IN LISTS parts)
    string(APPEND path "/${part}")
    if(NOT IS_DIRECTORY "${path}" AND NOT path IN_LIST made)
      list(APPEND made "${path}")
    endif()
  endforeach()
endforeach()
list(JOIN made "\n" text)
file(WRITE "${record}" "${text}\n")
