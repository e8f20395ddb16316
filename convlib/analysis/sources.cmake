# The drawing analysis: the geometry step, the structure analysis with its text scan, the result
# lists, the list and report files, the lineweight table and the entity kinds.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/analysis_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analysis_hooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analysis_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entity_kinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geometry_step.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lineweight_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/result_lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/structure_analysis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_scan.cpp
)
target_link_libraries(convlib_core PUBLIC kit kit_ops)
