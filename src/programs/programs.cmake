# Each program's main(), on top of the layers it needs.
add_executable(nvtally src/programs/nvtally.cpp)
if(NVTALLY_UI AND NOT WIN32)
  # The windows are a library of their own beside the program, loaded for an interactive start
  # only, so that a batch run maps no library of the toolkit. It keeps its copies of the layers
  # below to itself.
  add_library(nvtally_windows_library MODULE src/programs/nvtally_windows.cpp)
  set_target_properties(nvtally_windows_library PROPERTIES
    OUTPUT_NAME nvtally-windows LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(nvtally_windows_library PRIVATE nvtally_gui)
  target_link_options(nvtally_windows_library PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  target_link_libraries(nvtally PRIVATE nvtally_batch)
  target_compile_definitions(nvtally PRIVATE
    NVTALLY_WINDOWS_LIBRARY="$<TARGET_FILE_NAME:nvtally_windows_library>")
  add_dependencies(nvtally nvtally_windows_library)
  install(TARGETS nvtally_windows_library LIBRARY DESTINATION bin)
elseif(NVTALLY_UI)
  target_link_libraries(nvtally PRIVATE nvtally_gui)
  nvtally_check_static_qt_copies(nvtally)
  # On Windows the SysOp's windows open without a console window; a batch run borrows the
  # console of whatever started it.
  set_target_properties(nvtally PROPERTIES WIN32_EXECUTABLE ON)
else()
  target_link_libraries(nvtally PRIVATE nvtally_batch)
endif()
if(WIN32)
  # The program's icon in nvtally.exe, by the resource compiler (mingw's windres).
  enable_language(RC)
  target_sources(nvtally PRIVATE src/widgets/resources/icons/nvtally.rc)
endif()
install(TARGETS nvtally RUNTIME DESTINATION bin)

if(NOT WIN32)
  # CHECK.BAT's interpreter on hosts without one; the setup dialog starts it from beside nvtally.
  add_executable(nvtally-cmd src/programs/nvtally_cmd.cpp)
  target_link_libraries(nvtally-cmd PRIVATE nvtally_platform)
  add_dependencies(nvtally nvtally-cmd)
  install(TARGETS nvtally-cmd RUNTIME DESTINATION bin)
endif()

# nvtally-trends, the companion that tallies every day the logs hold.
add_executable(nvtally-trends src/programs/nvtally_trends.cpp)
target_link_libraries(nvtally-trends PRIVATE nvtally_batch)
install(TARGETS nvtally-trends RUNTIME DESTINATION bin)

if(NVTALLY_UI)
  # The help viewer, started by nvtally from its own directory.
  add_executable(nvtally-help WIN32 src/programs/nvtally_help.cpp)
  target_link_libraries(nvtally-help PRIVATE nvtally_gui)
  nvtally_check_static_qt_copies(nvtally-help)
  install(TARGETS nvtally-help RUNTIME DESTINATION bin)
endif()

# The daily trim for a board without a display, beside nvtally.
add_executable(nvtally-trim src/programs/nvtally_trim.cpp)
target_link_libraries(nvtally-trim PRIVATE nvtally_batch)
install(TARGETS nvtally-trim RUNTIME DESTINATION bin)

# The bulletins that follow the board, for a service manager or a logon task.
add_executable(nvtally-live src/programs/nvtally_live.cpp)
target_link_libraries(nvtally-live PRIVATE nvtally_batch)
install(TARGETS nvtally-live RUNTIME DESTINATION bin)
