# nvtally-trends, the companion that tallies every day the logs hold.
add_library(nvtally_trends STATIC
  src/trends/cli.cpp
  src/trends/date_keys.cpp
  src/trends/day_scan.cpp
  src/trends/escape.cpp
  src/trends/exports.cpp
  src/trends/html_page.cpp
  src/trends/newest_day.cpp
  src/trends/period.cpp
  src/trends/svg_chart.cpp
)
target_link_libraries(nvtally_trends PUBLIC nvtally_core)
add_executable(nvtally-trends src/trends/main.cpp)
target_link_libraries(nvtally-trends PRIVATE nvtally_trends)
install(TARGETS nvtally-trends RUNTIME DESTINATION bin)
