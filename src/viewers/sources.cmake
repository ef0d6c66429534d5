# The requests, without Qt, in the core; the window that shows them comes with the windows.
list(APPEND NVTALLY_CORE_SOURCES src/viewers/caller_details.cpp src/viewers/server_log.cpp)
set(NVTALLY_VIEWERS_UI_SOURCES src/viewers/viewer_lines.cpp src/viewers/viewer_window.cpp
    src/viewers/caller_details_triggers.cpp)
