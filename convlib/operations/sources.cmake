# The operations on whole drawings: purges, polylines, prototype merge, block operations, scripts.
# Each operation family adds its files here.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/acad_scripts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawing_cleanup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operation_progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prototype_merge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_style_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/duplicate_purge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extrusion_helper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/polyline_generation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/polyline_vertices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ctb_jobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/polyline_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lines_to_solids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watermark.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_modification.cpp
  ${CMAKE_CURRENT_LIST_DIR}/umlaut_rebuilding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_translation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_translator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/translator_run.cpp
)
target_link_libraries(convlib_core PUBLIC kit_plotstyle kit_render)
