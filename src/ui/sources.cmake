list(APPEND NVTALLY_UI_SOURCES src/ui/interactive.cpp)
