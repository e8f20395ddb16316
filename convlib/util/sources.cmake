# Shared helpers of the library: texts to numbers, paths, plane geometry and the colour palette.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/path_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plane_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colour_palette.cpp
)
