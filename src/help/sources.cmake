# The help file's format, Qt-free; the viewer program that shows it is built with the windows.
list(APPEND NVTALLY_CORE_SOURCES
  src/help/help_file.cpp
  src/help/help_page.cpp
  src/help/read_help_file.cpp)
set(NVTALLY_HELP_VIEWER_SOURCES src/help/help_viewer.cpp)
