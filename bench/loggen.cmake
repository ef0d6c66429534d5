# The log generator, shared by the benchmarks, the comparison tests and the demo. Included from
# the top-level CMakeLists, so every build has it.
if(NOT TARGET nvtally_loggen)
  add_library(nvtally_loggen STATIC ${CMAKE_CURRENT_LIST_DIR}/log_generator.cpp)
  target_include_directories(nvtally_loggen PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  add_executable(nvtally_make_logs ${CMAKE_CURRENT_LIST_DIR}/make_logs.cpp)
  target_link_libraries(nvtally_make_logs PRIVATE nvtally_loggen)
endif()
