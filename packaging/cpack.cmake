# The Debian package (scripts/release-deb): the program in /opt/nvtally/bin, where it also keeps
# NVTALLY.INI, with a sample beside it; its menu entry and icon for the desktop. Included once,
# from the top-level CMakeLists or through CMAKE_PROJECT_INCLUDE.
include_guard(GLOBAL)

if(WIN32)
  return()  # scripts/release-windows makes the zip for Windows
endif()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/NVTALLY.INI.debian DESTINATION bin
        RENAME NVTALLY.INI.sample)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../README.md DESTINATION share/doc/nvtally)
# The desktop's menu entry and the icon in its sizes, where desktops look for them: outside the
# program's own directory.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/nvtally.desktop DESTINATION /usr/share/applications)
file(GLOB icon_sizes ${CMAKE_CURRENT_LIST_DIR}/../src/ui/resources/icons/nvtally-*.png)
foreach(png IN LISTS icon_sizes)
  get_filename_component(size ${png} NAME_WE)
  string(REPLACE "nvtally-" "" size ${size})
  install(FILES ${png} DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps
          RENAME nvtally.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../src/ui/resources/icons/nvtally.svg
        DESTINATION /usr/share/icons/hicolor/scalable/apps)
# The windows' fixed-pitch font is built into the program; its licence travels with it.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../src/ui/resources/fonts/mononoki-LICENSE.txt
        DESTINATION share/doc/nvtally)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nvtally)
set(CPACK_PACKAGE_VENDOR "Nodevisitortally")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Daily caller statistics and bulletins for a multi-node Wildcat BBS")
set(CPACK_PACKAGE_CONTACT "Nodevisitortally SysOp <sysop@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/nvtally)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt and C++ libraries the build linked
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/out)
include(CPack)
