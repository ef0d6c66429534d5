# The Debian package (scripts/release-deb): the programs in /opt/nvtally/bin, on PATH through
# links in /usr/bin, with nvtally-instance, which makes a directory of a BBS's own for its
# NVTALLY.INI; a manual page for each command; the menu entry and icon for the desktop. Included
# once, from the top-level CMakeLists or through CMAKE_PROJECT_INCLUDE.
include_guard(GLOBAL)

if(WIN32)
  return()  # scripts/release-windows makes the zip for Windows
endif()

# The mark that tells the programs they were installed by the package: their directory is then
# the system's, and each user's NVTALLY.INI lies in the user's own directory.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/nvtally.package DESTINATION bin)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../README.md DESTINATION share/doc/nvtally)
install(PROGRAMS ${CMAKE_BINARY_DIR}/nvtally-instance DESTINATION bin)
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/nvtally)
find_package(Qt6 COMPONENTS Widgets QUIET)
set(path_commands nvtally nvtally-trim nvtally-trends nvtally-live nvtally-instance)
if(Qt6_FOUND AND NOT NVTALLY_UI STREQUAL "OFF")
  list(APPEND path_commands nvtally-help)
endif()
# Links, so the commands are on PATH while the programs stay together in their own directory.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/path-links)
foreach(command IN LISTS path_commands)
  file(CREATE_LINK ${CPACK_PACKAGING_INSTALL_PREFIX}/bin/${command}
       ${CMAKE_BINARY_DIR}/path-links/${command} SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/path-links/${command} DESTINATION /usr/bin)
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/man/man_pages.cmake)
# nvtally-live as a service, one instance per BBS; the package enables none.
configure_file(${CMAKE_CURRENT_LIST_DIR}/systemd/nvtally-live@.service.in
               ${CMAKE_BINARY_DIR}/packaging/nvtally-live@.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/nvtally-live@.service
        DESTINATION /usr/lib/systemd/system)
# The desktop's menu entry and the icon in its sizes, where desktops look for them: outside the
# program's own directory.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/nvtally.desktop DESTINATION /usr/share/applications)
file(GLOB icon_sizes ${CMAKE_CURRENT_LIST_DIR}/../src/widgets/resources/icons/nvtally-*.png)
foreach(png IN LISTS icon_sizes)
  get_filename_component(size ${png} NAME_WE)
  string(REPLACE "nvtally-" "" size ${size})
  install(FILES ${png} DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps
          RENAME nvtally.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../src/widgets/resources/icons/nvtally.svg
        DESTINATION /usr/share/icons/hicolor/scalable/apps)
# The windows' fonts are built into the program; their licences travel with it.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../src/widgets/resources/fonts/mononoki-LICENSE.txt
              ${CMAKE_CURRENT_LIST_DIR}/../src/widgets/resources/fonts/LiberationSerif-LICENSE.txt
        DESTINATION share/doc/nvtally)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nvtally)
set(CPACK_PACKAGE_VENDOR "Nodevisitortally")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Daily caller statistics and bulletins for a multi-node Wildcat BBS")
set(CPACK_PACKAGE_CONTACT "Nodevisitortally SysOp <sysop@localhost>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt and C++ libraries the build linked
# The windows cannot open without the toolkit's platform plugins, which no library links to.
if(Qt6_FOUND AND NOT NVTALLY_UI STREQUAL "OFF")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/out)
include(CPack)
