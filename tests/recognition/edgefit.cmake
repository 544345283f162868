# The edge-fitting sheet finder, and the accuracy run of both finders over drawn sheets.
add_library(qmk_edgefit_trial STATIC ${CMAKE_CURRENT_LIST_DIR}/EdgeFitSheetTrial.cpp)
target_include_directories(qmk_edgefit_trial PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(qmk_edgefit_trial PRIVATE ${QMK_RECOGNITION_FLAGS})
target_link_libraries(qmk_edgefit_trial PUBLIC qmk_test_support qmk_recognition qmk_card_catalog)

qmk_add_test(test_recognition_edgefit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EdgeFitGeometryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EdgeFittingFinderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EdgeFitAccuracyTest.cpp
  LIBS qmk_edgefit_trial qmk_test_support qmk_recognition)
