# The library's boundary: the exported C functions (exports.h), the caller texts and the support
# the run functions share.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/caller_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/export_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exports_pdf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exports_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exports_setters.cpp
)
