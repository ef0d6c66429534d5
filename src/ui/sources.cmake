list(APPEND NVTALLY_UI_SOURCES
  src/ui/about_box.cpp
  src/ui/ansi_text.cpp
  src/ui/centre_on_screen.cpp
  src/ui/controls.cpp
  src/ui/fixed_font.cpp
  src/ui/interactive.cpp
  src/ui/log_editor.cpp
  src/ui/main_window.cpp
  src/ui/open_dialog.cpp
  src/ui/program_icon.cpp
  src/ui/qt_messages.cpp
  src/ui/report_view.cpp
  src/ui/setup_dialog.cpp
  src/ui/setup_files.cpp
  src/ui/show_help_topic.cpp
  src/ui/sorted_list.cpp
  src/ui/window_start_up.cpp)
