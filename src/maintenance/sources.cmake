list(APPEND NVTALLY_LOGIC_SOURCES
  src/maintenance/cutoff_key.cpp
  src/maintenance/finish_rewrites.cpp
  src/maintenance/kept_lines.cpp
  src/maintenance/live_rewrite.cpp
  src/maintenance/rewrite_engine.cpp
  src/maintenance/rewrite_journal.cpp
  src/maintenance/rewrite_sources.cpp
  src/maintenance/trim_logs.cpp
  src/maintenance/trim_one_log.cpp
  src/maintenance/trim_program.cpp
)
