list(APPEND NVTALLY_LOGIC_SOURCES
  src/editor/log_editor.cpp
  src/editor/saved_text.cpp
)
