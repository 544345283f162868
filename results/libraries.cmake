add_library(qmk_results_core STATIC ${CORE_SOURCES})
target_include_directories(qmk_results_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/core)
target_link_libraries(qmk_results_core PUBLIC qmk_setup_core qmk_shell_core qmk_controls_core qmk_recognition
                      qmk_platform_text qmk_platform_spreadsheets)

add_library(qmk_results_ui STATIC ${UI_SOURCES})
target_include_directories(qmk_results_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/ui)
target_link_libraries(qmk_results_ui PUBLIC qmk_results_core qmk_dialogs qmk_controls qmk_platform_ui Qt6::Widgets)
