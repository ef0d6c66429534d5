list(APPEND NVTALLY_UI_TESTS
  ui/ui_test_main.cpp
  ui/about_box_test.cpp
  ui/access_keys_test.cpp
  ui/ansi_text_test.cpp
  ui/every_window_test.cpp
  ui/fixed_font_test.cpp
  ui/interactive_test.cpp
  ui/log_editor_test.cpp
  ui/main_window_test.cpp
  ui/owned_window_test.cpp
  ui/program_icon_test.cpp
  ui/qt_messages_test.cpp
  ui/setup_dialog_test.cpp
  ui/show_help_topic_test.cpp
  ui/sorted_list_test.cpp
  ui/viewer_window_test.cpp
  help/help_viewer_test.cpp)
