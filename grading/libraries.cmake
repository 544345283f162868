add_library(qmk_grading_core STATIC ${CORE_SOURCES})
target_include_directories(qmk_grading_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/core)
target_compile_options(qmk_grading_core PRIVATE ${QMK_RECOGNITION_FLAGS})
target_link_libraries(qmk_grading_core PUBLIC qmk_results_core qmk_recognition qmk_shell_core qmk_platform_text
                      qmk_platform_pictures qmk_platform_detached qmk_platform_devices)

add_library(qmk_grading_ui STATIC ${UI_SOURCES})
target_include_directories(qmk_grading_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/ui)
target_link_libraries(qmk_grading_ui PUBLIC qmk_grading_core qmk_setup_ui qmk_controls qmk_shell_ui qmk_platform_ui
                      Qt6::Widgets)
