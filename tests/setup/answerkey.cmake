# The answer-key entry: its rules headless, and its windows driven offscreen.
qmk_add_test(test_setup_answer_key GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnswerKeyCoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnswerKeyTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnswerKeyWindowsTest.cpp
  LIBS qmk_setup_ui Qt6::Test)
