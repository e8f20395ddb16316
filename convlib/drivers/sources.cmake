# The conversion and analysis drivers: the step table, the preparation step, the save rules, the
# analysis lists and the audit texts.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/analysis_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analysis_lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audit_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/built_in_jobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conversion_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conversion_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_notes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job_assembly.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_handoff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preparation_step.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step_requests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zoom_extents.cpp
)
target_link_libraries(convlib_core PUBLIC kit kit_ops)
