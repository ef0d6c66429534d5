# The history of every day ever tallied, in an SQLite database: used by the trims and the trends
# companion.
set(NVTALLY_HISTORY_SOURCES src/history/day.cpp src/history/history_file.cpp)
