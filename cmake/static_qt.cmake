# A program linked with a static Qt by mingw-w64 is checked as it links: a copy of an inline
# function of ours that Qt's own code would call, and cannot (static_qt_copies.sh says why),
# fails the build, where otherwise the program would crash somewhere inside Qt.
function(nvtally_check_static_qt_copies target)
  get_target_property(qt_core_type Qt6::Core TYPE)
  if(NOT MINGW OR NOT qt_core_type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  # The map names the objects as the link command did, relative to where it ran.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(link_directory ${CMAKE_BINARY_DIR})
  else()
    set(link_directory ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  target_link_options(${target} PRIVATE "-Wl,-Map=$<TARGET_FILE:${target}>.map")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/static_qt_copies.sh $<TARGET_FILE:${target}>.map
            ${QT6_INSTALL_PREFIX}
    WORKING_DIRECTORY ${link_directory} VERBATIM)
endfunction()
