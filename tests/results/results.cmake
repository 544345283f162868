# The result table, the scoring rule, the three result files, the running backup and the save.
qmk_add_test(test_results_files
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ResultTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnswerScoringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultFileReadTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BackupFileTest.cpp
  LIBS qmk_results_core)
