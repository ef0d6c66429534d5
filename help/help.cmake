# NVTALLY.HLP beside the program in the build directory, where a help request of build/nvtally
# finds it. The topics stand in the file, and so in the viewer's contents, in this order.
set(NVTALLY_HELP_TOPICS
  introduction setup main-window caller-stats game-stats server-log caller-details editor
  batch-mode bulletins trimming trends files troubleshooting help-file)
set(NVTALLY_HELP_SOURCES ${CMAKE_CURRENT_LIST_DIR}/header.txt)
foreach(topic IN LISTS NVTALLY_HELP_TOPICS)
  list(APPEND NVTALLY_HELP_SOURCES ${CMAKE_CURRENT_LIST_DIR}/topics/${topic}.txt)
endforeach()
set(NVTALLY_HELP_FILE ${CMAKE_BINARY_DIR}/NVTALLY.HLP)
string(REPLACE ";" "|" help_source_arg "${NVTALLY_HELP_SOURCES}")
add_custom_command(OUTPUT ${NVTALLY_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${NVTALLY_HELP_FILE} "-DSOURCES=${help_source_arg}"
          -P ${CMAKE_CURRENT_LIST_DIR}/build.cmake
  DEPENDS ${NVTALLY_HELP_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/build.cmake
  COMMENT "Help file NVTALLY.HLP" VERBATIM)
add_custom_target(nvtally_help_file ALL DEPENDS ${NVTALLY_HELP_FILE})
install(FILES ${NVTALLY_HELP_FILE} DESTINATION bin)
