# Image helpers, warp and rotation, status texts, black-border cut, the closed-region finder and the
# checks of a found sheet: plausibly the layout, and of the answer key's sheet type.
qmk_add_test(test_recognition_geometry
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ImageHelpersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetWarpTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecognitionStatusTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlackBorderCutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HistogramEqualizeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClosedRegionFinderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetPlausibilityTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetTypeFitTest.cpp
  LIBS qmk_recognition qmk_test_support)
