# The report window's core: views, the reading of its filter fields and the sorts of its list.
qmk_add_test(test_results_report_views
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReportViewsTest.cpp
  LIBS qmk_results_core)
# The report window offscreen, opened from the main window's menu.
qmk_add_test(test_results_report_window GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReportWindowTest.cpp
  LIBS qmk_commands Qt6::Test PkgConfig::LIBZIP)
