# Camera grading: crop, acceptance and finder order as pure functions, and the engine's threads with a
# scripted device, stand-in finders and a window thread served by the test's event loop.
qmk_add_test(test_camera_grading CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CameraRulesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CameraEngineTest.cpp
  LIBS qmk_grading_core qmk_platform_ui)
