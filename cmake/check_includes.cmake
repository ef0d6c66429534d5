# cmake -DLIST=<file naming the sources, ;-separated> -P check_includes.cmake
# Fails, naming each one, when an include's path holds "..": such a path reaches a folder that the
# including file's layer is not given, past the include roots that keep the layers apart.
file(READ ${LIST} files)
set(found)
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND found "${file}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "An include may not step out with \"..\"; include by the folder's name "
                      "from an include root instead:\n  ${text}")
endif()
