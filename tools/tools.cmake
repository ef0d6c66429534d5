# Tools for the SysOp beside the program; included after the layers' libraries exist.
add_executable(nvtally_ansi_preview ${CMAKE_CURRENT_LIST_DIR}/ansi_preview_main.cpp)
target_link_libraries(nvtally_ansi_preview PRIVATE nvtally_batch)
