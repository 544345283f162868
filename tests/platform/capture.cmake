# Capture devices: enumeration over a fake sysfs root and stand-in devices read from disk.
qmk_add_test(test_platform_capture SOURCES ${CMAKE_CURRENT_LIST_DIR}/CaptureDeviceTest.cpp LIBS qmk_platform_devices opencv_imgcodecs ZLIB::ZLIB)
