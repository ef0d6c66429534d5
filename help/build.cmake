# Joins the header and the topic sources into NVTALLY.HLP, each line ended by CR LF as every text
# file of the program is. Run by the build:
#   cmake -DOUTPUT=<file> -DSOURCES=<file>|<file>|... -P help/build.cmake
string(REPLACE "|" ";" source_list "${SOURCES}")
set(text "")
foreach(source IN LISTS source_list)
  file(READ "${source}" part)
  string(REPLACE "\r\n" "\n" part "${part}")
  if(NOT part MATCHES "\n$")
    string(APPEND part "\n")
  endif()
  string(APPEND text "${part}")
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}.new" "${text}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
