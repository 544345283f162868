# An .xlsx workbook read through the one open of it that its checks read, within the size they saw.
qmk_add_test(test_platform_xlsx_archive SOURCES XlsxArchiveTest.cpp LIBS qmk_platform_spreadsheets)
