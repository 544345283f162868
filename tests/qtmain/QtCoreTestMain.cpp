// Test entry point for binaries of headless cores that need an event loop but no widgets.
#include "TestRunEnd.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return qmk::EndTestRun(RUN_ALL_TESTS());
}
