# What the viewers are asked to show, without Qt; their window is among the windows.
list(APPEND NVTALLY_LOGIC_SOURCES src/viewers/caller_details.cpp src/viewers/server_log.cpp)
