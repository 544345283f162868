# The camera, correction and report windows offscreen, given a backup or result.csv beyond a grade.
qmk_add_test(test_results_oversized_windows GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OversizedResultsWindowTest.cpp
  LIBS qmk_results_ui qmk_grading_ui)
