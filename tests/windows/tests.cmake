list(APPEND NVTALLY_UI_TESTS
  windows/about_box_test.cpp
  windows/editor_window_test.cpp
  windows/every_window_test.cpp
  windows/follow_window_test.cpp
  windows/help_viewer_test.cpp
  windows/interactive_test.cpp
  windows/main_window_test.cpp
  windows/setup_dialog_test.cpp
  windows/show_help_topic_test.cpp
  windows/viewer_lines_test.cpp
  windows/viewer_window_test.cpp)
