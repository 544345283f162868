// Test entry point for the tests on a real desktop: the X server, its window manager and a panel start
// before the application, which then runs on them as on a teacher's computer.
#include "DesktopTest.h"

#include "WindowsInsideFreeArea.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

std::unique_ptr<X11Desktop>& Desktop()
{
    static std::unique_ptr<X11Desktop> desktop;
    return desktop;
}

std::string& Failure()
{
    static std::string failure;
    return failure;
}

} // namespace

X11Desktop* TheDesktop()
{
    return Desktop().get();
}

const std::string& WhyNoDesktop()
{
    return Failure();
}

bool DesktopRequired()
{
    const char* required = std::getenv("QMK_DESKTOP_REQUIRED");
    return required && std::string_view(required) == "1";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    X11Desktop::Failure failure;
    Desktop() = X11Desktop::Start(kDesktopScreen, kDesktopPanelHeight, failure);
    if (Desktop()) {
        ::setenv("DISPLAY", Desktop()->Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        Failure() = "no X server with a window manager could start here: " + failure.reason;
        std::cout << (DesktopRequired() ? "FAILED (QMK_DESKTOP_REQUIRED=1): " : "SKIPPED: ") << Failure() << std::endl;
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int result = 0;
    {
        QApplication app(argc, argv); // gone before the X server it talks to
        qmk::KeepWindowsInsideFreeArea(); // as the program does at start-up
        result = RUN_ALL_TESTS();
    }
    Desktop().reset();
    return result;
}
