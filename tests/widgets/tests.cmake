list(APPEND NVTALLY_UI_TESTS
  support/window_test_main.cpp
  widgets/access_keys_test.cpp
  widgets/ansi_text_test.cpp
  widgets/fixed_cells_test.cpp
  widgets/fixed_font_test.cpp
  widgets/owned_window_test.cpp
  widgets/program_icon_test.cpp
  widgets/qt_messages_test.cpp
  widgets/sorted_list_test.cpp)
