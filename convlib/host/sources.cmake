# The kit's host services: file search, the lookup of a CAD installation's folders and the download
# of web images named in drawings.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cad_installation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kit_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_image_download.cpp
)
target_link_libraries(convlib_core PUBLIC Qt6::Network)
