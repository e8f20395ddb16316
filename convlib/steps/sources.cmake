# The conversion steps that change entities, one file per step family.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/step_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_explosion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/coordinates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dimensions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bylayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawing_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qr_code.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attributes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extrusions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unique_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colour_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curve_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/empty_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_styles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/umlauts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entity_explosion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xrefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/groups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prototype.cpp
)
target_link_libraries(convlib_core PUBLIC kit_ops)
