// The real desktop the tests of this folder run on: a 1280×800 screen with a 30-pixel panel.
#pragma once

#include "X11Desktop.h"

#include <gtest/gtest.h>

#include <QWidget>

inline constexpr QSize kDesktopScreen(1280, 800);
inline constexpr int kDesktopPanelHeight = 30;

// The desktop the application runs on; nothing where no X server or window manager could start.
X11Desktop* TheDesktop();
const std::string& WhyNoDesktop();
// Whether a run without a desktop fails: QMK_DESKTOP_REQUIRED=1, as CI sets it.
bool DesktopRequired();

// Skips every test where there is no desktop, saying why; fails it instead where a desktop is required.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TheDesktop())
            return;
        if (DesktopRequired())
            FAIL() << WhyNoDesktop();
        GTEST_SKIP() << WhyNoDesktop();
    }

    static X11Desktop& Desktop() { return *TheDesktop(); }
    static X11Desktop::XWindow XWindowOf(const QWidget& window) { return static_cast<X11Desktop::XWindow>(window.winId()); }
};
