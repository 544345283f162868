# Speech, help archives and downloads: the platform layers of the auxiliary windows.
qmk_add_test(test_platform_media GUI
  SOURCES SpeechTest.cpp MhtDocumentTest.cpp DownloadTest.cpp
  LIBS qmk_platform_ui PkgConfig::ESPEAK Qt6::Network)
