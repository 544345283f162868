add_library(qmk_setup_core STATIC ${CORE_SOURCES})
target_include_directories(qmk_setup_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/core)
target_link_libraries(qmk_setup_core PUBLIC qmk_shell_core qmk_card_catalog qmk_platform_text
                      qmk_platform_spreadsheets Qt6::Core)

add_library(qmk_setup_ui STATIC ${UI_SOURCES})
target_include_directories(qmk_setup_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/ui)
target_link_libraries(qmk_setup_ui PUBLIC qmk_setup_core qmk_dialogs qmk_controls qmk_shell_ui qmk_aux_ui
                      qmk_platform_ui Qt6::Widgets)
