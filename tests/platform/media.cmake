# Speech, help archives, downloads and Qt's own texts: the platform layers of the windows.
qmk_add_test(test_platform_media GUI
  SOURCES SpeechTest.cpp MhtDocumentTest.cpp DownloadTest.cpp QtTranslationTest.cpp
  LIBS qmk_platform_ui qmk_platform_devices qmk_platform_text PkgConfig::ESPEAK Qt6::Network)
