# The program is built in layers, bottom up: platform; core; the history (the days kept past the
# trim); the Qt-free subsystems (reports, maintenance, editor, viewers, help, trends); the window
# kit (widgets); the windows; the programs.
# A layer may include only what lies below it, and the build holds it to that: each layer's
# folders are seen through an include root of their own in the build tree (a link per folder),
# and a library is given the roots of its own layer and of those below. An include that points up
# a layer finds no file and fails to build. Inside the logic layer the subsystems are held apart
# the same way: each sees the folders of the subsystems it names as used. An include with ".." in
# its path would step around all of this, so the build fails on one (nvtally_check_includes).

# Makes the include root of layer `name` holding `folders` of src/.
function(nvtally_layer_root name)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY NVTALLY_LAYER_ROOT_${name} ${root})
endfunction()

# A static library of layer `name` from `sources`, seeing the roots of `layers` (its own first,
# then those below).
function(nvtally_layer_library target name sources)
  add_library(${target} STATIC ${${sources}})
  foreach(layer IN ITEMS ${name} ${ARGN})
    get_property(root GLOBAL PROPERTY NVTALLY_LAYER_ROOT_${layer})
    target_include_directories(${target} PUBLIC ${root})
  endforeach()
endfunction()

# The static library nvtally_<folder> of one subsystem of the logic layer, from
# NVTALLY_<folder>_SOURCES, seeing its own folder, those of the subsystems `uses` names, and the
# layers below. Collected in NVTALLY_LOGIC_LIBRARIES.
function(nvtally_subsystem folder)
  set(target nvtally_${folder})
  add_library(${target} STATIC ${NVTALLY_${folder}_SOURCES})
  foreach(layer IN ITEMS ${folder} ${ARGN} core platform)
    get_property(root GLOBAL PROPERTY NVTALLY_LAYER_ROOT_${layer})
    target_include_directories(${target} PRIVATE ${root})
  endforeach()
  set(deps nvtally_core nvtally_platform)
  foreach(used IN LISTS ARGN)
    list(PREPEND deps nvtally_${used})
  endforeach()
  target_link_libraries(${target} PRIVATE ${deps})
  set(NVTALLY_LOGIC_LIBRARIES ${NVTALLY_LOGIC_LIBRARIES} ${target} PARENT_SCOPE)
endfunction()

# Fails the build on an include whose path holds "..", in any of `folders` of the source tree.
# The files are looked for again at every build, so a new one is checked as soon as it is there.
function(nvtally_check_includes)
  set(files)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(list_file ${CMAKE_BINARY_DIR}/checked_includes.txt)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${files}" @ONLY)  # touched only when it changes
  set(stamp ${CMAKE_BINARY_DIR}/checked_includes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking that no include steps out of its layer with \"..\""
    VERBATIM)
  add_custom_target(nvtally_check_includes ALL DEPENDS ${stamp})
endfunction()
