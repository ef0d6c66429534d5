list(APPEND NVTALLY_CORE_SOURCES
  src/core/console_messages.cpp
  src/core/failure_text.cpp
  src/core/journal_hold.cpp
  src/core/journal_opening.cpp
  src/core/line_kinds.cpp
  src/core/line_reader.cpp
  src/core/program.cpp
  src/core/replace_file.cpp
  src/core/run_lock.cpp
  src/core/scan.cpp
  src/core/settings.cpp
  src/core/startup.cpp
  src/core/tally.cpp
  src/core/text.cpp
  src/core/today_key.cpp
  src/core/work_files.cpp
)
