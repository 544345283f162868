# A grade graded over several sessions of the grading windows and runs of the program, with the correction
# window between them.
qmk_add_test(test_grading_sessions GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GradeAcrossSessionsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SavedRowsOfTheExamTest.cpp
  LIBS qmk_grading_ui qmk_results_ui qmk_test_support Qt6::Test)
