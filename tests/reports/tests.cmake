list(APPEND NVTALLY_CORE_TESTS
  reports/ansi_preview_test.cpp
  reports/batch_faults_test.cpp
  reports/batch_program_test.cpp
  reports/bulletin_test.cpp
  reports/caller_list_test.cpp)
list(APPEND NVTALLY_CORE_TESTS reports/door_report_test.cpp)
list(APPEND NVTALLY_CORE_TESTS reports/bulletin_paths_test.cpp)
list(APPEND NVTALLY_CORE_TESTS reports/live_bulletins_test.cpp reports/live_program_test.cpp)
