# The trends companion's logic: every day the logs hold, tallied and drawn.
list(APPEND NVTALLY_LOGIC_SOURCES
  src/trends/cli.cpp
  src/trends/date_keys.cpp
  src/trends/day_scan.cpp
  src/trends/escape.cpp
  src/trends/exports.cpp
  src/trends/history_days.cpp
  src/trends/trim_history.cpp
  src/trends/html_page.cpp
  src/trends/newest_day.cpp
  src/trends/page_input.cpp
  src/trends/period.cpp
  src/trends/resume_points.cpp
  src/trends/svg_chart.cpp
)
