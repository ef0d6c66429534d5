list(APPEND NVTALLY_CORE_SOURCES src/reports/batch_run.cpp)
