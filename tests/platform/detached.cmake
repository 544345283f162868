# Detached work: its ceiling, its queue and the end of a program that leaves some running.
qmk_add_test(test_platform_detached SOURCES DetachedWorkTest.cpp LIBS qmk_platform)
