# The per-sheet grading step over rendered sheets with a recording host.
qmk_add_test(test_grading_step
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SheetGradingStepTest.cpp
  LIBS qmk_grading_core qmk_test_support)
