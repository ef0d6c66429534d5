list(APPEND NVTALLY_CORE_TESTS editor/saved_text_test.cpp editor/log_editor_test.cpp
     editor/save_crash_test.cpp)
