# The score report: target choice, statistics, CSV bytes and the worksheet, read back from the saved workbook.
qmk_add_test(test_results_reports
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScoreReportTest.cpp
  LIBS qmk_results_core PkgConfig::LIBZIP)
