# What the windows carry inside the program: the fixed-pitch font and the About box's serif (their
# licences beside them, in the packages too) and the program's icon in its sizes (made by tools/make_icons).
file(GLOB NVTALLY_ICON_FILES ${CMAKE_CURRENT_LIST_DIR}/icons/nvtally-*.png)
qt_add_resources(nvtally_widgets nvtally_resources
  PREFIX /
  BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES
    ${CMAKE_CURRENT_LIST_DIR}/fonts/mononoki-Bold.ttf
    ${CMAKE_CURRENT_LIST_DIR}/fonts/LiberationSerif-Bold.ttf
    ${NVTALLY_ICON_FILES})
