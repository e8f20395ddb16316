# The interface text table and its UTF-16 text file class.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/translation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_table_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf16_file.cpp
)
