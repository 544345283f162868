# The result table, the scoring rule, the three result files, the running backup, the save, the
# mark file with the re-scoring of a sheet from its marks, and the files replaced together.
qmk_add_test(test_results_files
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ResultTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnswerScoringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SavedExamResultsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SavedRowOriginTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultFileReadTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BackupFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkScoringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StagedFilesTest.cpp
  LIBS qmk_results_core)

# The correction window's core: list, filter, save, key load, the sheet shown and the run order.
qmk_add_test(test_results_correction
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CorrectionCoreTest.cpp
  LIBS qmk_results_core qmk_platform_pictures)

# The correction window offscreen, and end to end after an image-folder grading run.
qmk_add_test(test_results_correction_window GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CorrectionWindowTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CorrectionEndToEndTest.cpp
  LIBS qmk_results_ui qmk_grading_ui qmk_test_support Qt6::Test)
