list(APPEND NVTALLY_UI_TESTS
  ui/ui_test_main.cpp
  ui/main_window_test.cpp)
