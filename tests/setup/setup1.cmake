# Grades and subjects, the exam-wide settings dialogs, the recognition settings and the dialog helpers.
qmk_add_test(test_setup_settings GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DataExchangeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GradeSubjectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecognitionSettingsTest.cpp
  LIBS qmk_setup_ui Qt6::Test)
