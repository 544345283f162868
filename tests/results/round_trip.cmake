# The largest list each writer of result.csv and interrupt.bak produces, read back by every reader.
qmk_add_test(test_results_round_trip CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResultRoundTripTest.cpp
  LIBS qmk_results_core qmk_essay_core qmk_collab_protocol)
