# The program is built in layers, bottom up: platform; core; the history (the days kept past the
# trim); the Qt-free subsystems (reports, maintenance, editor, viewers, help, trends); the window
# kit (widgets); the windows; the programs.
# A layer may include only what lies below it, and the build holds it to that: each layer's
# folders are seen through an include root of their own in the build tree (a link per folder),
# and a library is given the roots of its own layer and of those below. An include that points up
# a layer finds no file and fails to build.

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
