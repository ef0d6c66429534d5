# Each program's main(), on top of the layers it needs.
add_executable(nvtally src/programs/nvtally.cpp)
if(NVTALLY_UI)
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
