# Detached work: its ceiling, its queue, the end of a program that leaves some running, and the
# builder that builds what a window asks for on it.
qmk_add_test(test_platform_detached SOURCES DetachedWorkTest.cpp DetachedBuilderTest.cpp LIBS qmk_platform_detached Qt6::Core)
