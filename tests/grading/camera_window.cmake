# The camera window end to end, offscreen, fed by a stand-in device that plays rendered sheets.
qmk_add_test(test_camera_window GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CameraWindowTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CameraResumeTest.cpp
  LIBS qmk_grading_ui qmk_test_support Qt6::Test PkgConfig::LIBZIP)
