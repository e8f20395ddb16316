# Option stores and files: the library option store and its file, the GUI option file reader with
# its key tables, and the copy of the store into the job.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gui_option_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job_store_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_option_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_options.cpp
)
