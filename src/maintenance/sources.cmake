# list(APPEND NVTALLY_CORE_SOURCES src/maintenance/...)
