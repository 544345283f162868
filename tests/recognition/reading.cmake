# Grid readers, the answer comparison rule, the sheet renderer and the render-rectify-read round trip.
qmk_add_test(test_recognition_reading
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GridReadersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnswerComparisonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetRendererTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetRoundTripTest.cpp
  LIBS qmk_test_support qmk_recognition qmk_card_catalog)
