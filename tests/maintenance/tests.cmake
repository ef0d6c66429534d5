list(APPEND NVTALLY_CORE_TESTS
  maintenance/journal_damage_test.cpp
  maintenance/kept_lines_test.cpp
  maintenance/live_rewrite_test.cpp
  maintenance/rewrite_journal_test.cpp
  maintenance/trim_crash_test.cpp
  maintenance/trim_live_log_test.cpp
  maintenance/trim_logs_test.cpp
  maintenance/trim_one_log_test.cpp
  maintenance/trim_program_test.cpp
)
