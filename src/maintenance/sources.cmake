list(APPEND NVTALLY_CORE_SOURCES
  src/maintenance/copy_writer.cpp
  src/maintenance/cutoff_key.cpp
  src/maintenance/early_flush.cpp
  src/maintenance/kept_lines.cpp
  src/maintenance/log_trim.cpp
  src/maintenance/trim_logs.cpp
)
