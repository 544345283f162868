# What listing a folder of pictures reads of each picture.
qmk_add_test(test_picture_listing SOURCES ListedPictureSizeTest.cpp LIBS qmk_grading_core opencv_imgcodecs)
