# The job object: its settings table, the job dialog and its view, the dispatcher and its targets,
# the progress meter, the message pump, the user break and the kit session of a run.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job_instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job_targets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kit_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_pump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dwg_to_pdf_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_settings_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step_progress.cpp
)
# The PDF module is bound when the library loads.
target_link_libraries(convlib_core PUBLIC ZelmWQLlib64)
