# The worksheet model of the report writers and the .xlsx workbooks it is saved as, read back from their XML.
qmk_add_test(test_platform_spreadsheet SOURCES SpreadsheetTest.cpp LIBS qmk_platform_spreadsheets qmk_platform_text PkgConfig::LIBZIP)
