// The grading exam of GradingExam.h in a working directory of its own, on the desktop with a main window
// that the tests' windows run modally over, as the main window's menu runs them.
#pragma once

#include "WindowChecks.h"

#include "GradingExam.h"
#include "ScopedWorkDir.h"
#include "Sound.h"
#include "Speech.h"

class GradingExamDesktop : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetUpGradingExam(app, "card20h");
        mainWindow.setWindowTitle(QStringLiteral("main window"));
        mainWindow.showMaximized();
        desktop_checks::ExpectInsideTheWorkArea(Desktop(), mainWindow);
    }

    ScopedWorkDir dir;
    CQMKApp app;
    QWidget mainWindow;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
};
