# A manual page for each command the package puts on PATH (`path_commands`), from its scdoc
# source beside this file, gzipped as Debian keeps them. Without scdoc the package has none.
find_program(NVTALLY_SCDOC scdoc)
if(NOT NVTALLY_SCDOC)
  message(STATUS "scdoc not found: the package is built without its manual pages")
  return()
endif()
set(man_pages)
foreach(command IN LISTS path_commands)
  set(source ${CMAKE_CURRENT_LIST_DIR}/${command}.1.scd)
  set(page ${CMAKE_BINARY_DIR}/man/${command}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    # Through a file, so that a page scdoc rejects fails the build instead of shipping cut short.
    COMMAND sh -c "\"$0\" <\"$1\" >\"$2\"" ${NVTALLY_SCDOC} ${source} ${page}.roff
    COMMAND gzip -9nf ${page}.roff
    COMMAND ${CMAKE_COMMAND} -E rename ${page}.roff.gz ${page}
    DEPENDS ${source} VERBATIM)
  list(APPEND man_pages ${page})
endforeach()
add_custom_target(nvtally_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION /usr/share/man/man1)
