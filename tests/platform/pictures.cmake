# Picture headers and the size checks made before a picture from outside is decoded.
qmk_add_test(test_platform_pictures SOURCES PictureHeaderTest.cpp LIBS qmk_platform opencv_imgcodecs ZLIB::ZLIB)
