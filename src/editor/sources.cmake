list(APPEND NVTALLY_CORE_SOURCES
  src/editor/log_editor.cpp
  src/editor/saved_text.cpp
)
