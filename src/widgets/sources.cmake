# The window kit that every window shares.
set(NVTALLY_WIDGETS_SOURCES
  src/widgets/access_keys.cpp
  src/widgets/ansi_text.cpp
  src/widgets/centre_on_screen.cpp
  src/widgets/controls.cpp
  src/widgets/fixed_cells.cpp
  src/widgets/fixed_font.cpp
  src/widgets/open_dialog.cpp
  src/widgets/owned_window.cpp
  src/widgets/program_icon.cpp
  src/widgets/qt_messages.cpp
  src/widgets/shipped_font.cpp
  src/widgets/sorted_list.cpp
  src/widgets/value_box.cpp)
