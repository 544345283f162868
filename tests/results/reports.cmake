# The reports: target choice, the score report's statistics, and every report's CSV bytes and worksheet,
# read back from the saved workbook.
qmk_add_test(test_results_reports
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScoreReportTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AnalysisReportsTest.cpp
  LIBS qmk_results_core PkgConfig::LIBZIP)
