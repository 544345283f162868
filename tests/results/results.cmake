# The result table, the scoring rule, the three result files, the running backup, the save, and the
# mark file with the re-scoring of a sheet from its marks.
qmk_add_test(test_results_files
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ResultTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnswerScoringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultFileReadTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BackupFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkScoringTest.cpp
  LIBS qmk_results_core)
