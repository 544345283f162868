# The .xls helper process and its cell stream, with a stand-in helper that misbehaves on request.
add_executable(xls-reader-stand-in ${CMAKE_CURRENT_LIST_DIR}/XlsReaderStandIn.cpp)
qmk_unsanitized(xls-reader-stand-in)
qmk_add_test(test_platform_xls SOURCES ${CMAKE_CURRENT_LIST_DIR}/XlsChildReaderTest.cpp LIBS qmk_platform_spreadsheets)
target_compile_definitions(test_platform_xls PRIVATE QMK_XLS_STAND_IN="$<TARGET_FILE:xls-reader-stand-in>")
add_dependencies(test_platform_xls xls-reader-stand-in)
