list(APPEND NVTALLY_CORE_TESTS
  maintenance/kept_lines_test.cpp
  maintenance/trim_logs_test.cpp
)
