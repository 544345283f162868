# Picture headers, the checks made before a picture from outside is decoded, the decode memory they
# count against the peaks measured, and what a checked load decodes.
qmk_add_test(test_platform_pictures SOURCES PictureHeaderTest.cpp CheckedPictureTest.cpp DecodePeakTest.cpp LIBS qmk_platform_pictures opencv_imgcodecs ZLIB::ZLIB Qt6::Core)
