# list(APPEND NVTALLY_CORE_TESTS reports/...)
