# Student lists: the roster file, the imports with the spreadsheet reader, and their windows.
qmk_add_test(test_setup_students GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RosterFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpreadsheetReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudentImportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudentInfoDlgTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudentImportDlgTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XlsxHostileTest.cpp
  LIBS qmk_setup_ui qmk_results_core Qt6::Test PkgConfig::XLSXWRITER PkgConfig::LIBZIP)
target_compile_definitions(test_setup_students PRIVATE QMK_SETUP_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
target_compile_definitions(test_setup_students PRIVATE QMK_XLS_STAND_IN="$<TARGET_FILE:xls-reader-stand-in>")
add_dependencies(test_setup_students xls-reader-stand-in)
