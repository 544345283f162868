qmk_add_test(test_platform_text
  SOURCES GbkTest.cpp ProfileFileTest.cpp CNumbersTest.cpp RegularFileTest.cpp TextFileTest.cpp TextLineReaderTest.cpp
    TextRecordsTest.cpp
  LIBS qmk_platform_text)
