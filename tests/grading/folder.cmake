qmk_add_test(test_folder_grading GUI
  SOURCES FolderGeometryTest.cpp FolderWorkerTest.cpp FolderWindowTest.cpp ConflictDialogTest.cpp FolderPreviewsTest.cpp
          FolderThroughputTest.cpp SheetAnalysisWindowTest.cpp
          FolderResponsivenessTest.cpp
  LIBS qmk_grading_ui qmk_test_support Qt6::Test PkgConfig::LIBZIP ZLIB::ZLIB)
