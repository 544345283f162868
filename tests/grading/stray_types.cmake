# Sheets of other types than the key's among its own, in the image-folder and the camera window, offscreen.
qmk_add_test(test_stray_sheet_types GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FolderStrayTypesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CameraStrayTypesTest.cpp
  LIBS qmk_grading_ui qmk_test_support Qt6::Test)
