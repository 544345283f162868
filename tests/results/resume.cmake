# Resuming a run from its backup: parsing the key and record parts, and restoring exam state and rows.
qmk_add_test(test_results_resume
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BackupRestoreTest.cpp
  LIBS qmk_results_core)
