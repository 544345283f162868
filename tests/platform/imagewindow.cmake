qmk_add_test(test_platform_ui GUI SOURCES UiPortTest.cpp ImageWindowTest.cpp WindowPlacementTest.cpp MessageBoxTest.cpp
  ShellOpenTest.cpp LIBS qmk_platform_ui Qt6::Test ${OpenCV_LIBS})
