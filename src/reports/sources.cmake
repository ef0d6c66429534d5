list(APPEND NVTALLY_CORE_SOURCES
  src/reports/batch_run.cpp
  src/reports/caller_list.cpp)
