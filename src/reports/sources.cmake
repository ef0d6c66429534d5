list(APPEND NVTALLY_LOGIC_SOURCES
  src/reports/ansi_bulletin.cpp
  src/reports/ansi_preview.cpp
  src/reports/batch_run.cpp
  src/reports/bulletin_name.cpp
  src/reports/bulletin_paths.cpp
  src/reports/caller_list.cpp
  src/reports/html_bulletin.cpp
  src/reports/live_bulletins.cpp
  src/reports/live_program.cpp)
list(APPEND NVTALLY_LOGIC_SOURCES src/reports/door_report.cpp)
