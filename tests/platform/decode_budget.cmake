# The memory budget that picture decodes share, alone and under the decodes of a folder run.
qmk_add_test(test_platform_decode_budget SOURCES DecodeMemoryBudgetTest.cpp LIBS qmk_platform_pictures opencv_imgcodecs ZLIB::ZLIB Qt6::Core)
