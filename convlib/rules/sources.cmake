# The rule engine: vocabulary, matcher, object state, evaluation, the makers of rules (option
# file, tool-page builders, table rows, font rows) and the layer-conversion report.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rule_vocabulary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/matcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/symbol_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conversion_filter.cpp
)
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/table_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_builders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/option_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conversion_report.cpp
)
# Rule application: the rows from the drawing, the object preparation, the layer, text-style and
# entity actions, and the renames that the users of records follow.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/name_changes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entity_actions.cpp
)
# The text and special-character table, its application to a drawing, and the rule step.
target_sources(convlib_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/text_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_table_application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_step.cpp
)
