# Picture headers, the checks made before a picture from outside is decoded, and the decode memory
# they count against the peaks measured.
qmk_add_test(test_platform_pictures SOURCES PictureHeaderTest.cpp DecodePeakTest.cpp LIBS qmk_platform opencv_imgcodecs ZLIB::ZLIB)
