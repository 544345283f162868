# The per-sheet grading step over rendered sheets with a recording host.
qmk_add_test(test_grading_step
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SheetGradingStepTest.cpp
  LIBS qmk_grading_core qmk_test_support)
target_compile_definitions(test_grading_step PRIVATE QMK_SETUP_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/setup/data")
