# The help file's format and its pages, without Qt; the viewer's window is among the windows.
list(APPEND NVTALLY_LOGIC_SOURCES
  src/help/help_file.cpp
  src/help/help_page.cpp
  src/help/read_help_file.cpp)
