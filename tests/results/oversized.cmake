# Result files, backups, mark and key files beyond what a grade's results can be: refused, or read no
# further than the program keeps.
qmk_add_test(test_results_oversized
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OversizedResultsTest.cpp
  LIBS qmk_results_core)
