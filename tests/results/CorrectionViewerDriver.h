// Drives a run of the correction window's viewer from inside its wait for a key.
#pragma once

#include "PicturePoint.h"
#include "WindowSystemInput.h"

#include "ImageWindow.h"
#include "MarkFile.h"
#include "ResultCorrectDlg.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>

// Clicks 开始修改, through the window system, and returns when the run has ended. Each sheet the picture
// window shows is handed once to `atSheet`, from inside the run, once the window is on the screen with
// the sheet's picture read; `atSheet` ends the sheet (a key, or closing the window) or leaves it to the
// run's end. A run that hangs fails the test and is ended by closing the picture window.
inline void RunViewer(CResultCorrectDlg& dlg, const std::function<void(qmk::ImageWindow&)>& atSheet)
{
    QTimer poll;
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        qmk::ImageWindow* window = qmk::ImageWindow::Find(CResultCorrectDlg::kViewerWindow);
        if (elapsed.elapsed() > 15000) {
            ADD_FAILURE() << "the run did not end";
            qmk::ImageWindow::Destroy(CResultCorrectDlg::kViewerWindow);
            return;
        }
        if (!window || !window->isVisible() || !window->windowHandle()->isExposed() || dlg.IsReadingPicture() ||
            window->property("handed").toBool())
            return;
        window->setProperty("handed", true);
        atSheet(*window);
    });
    poll.start(1);
    window_input::Click(*dlg.findChild<QPushButton*>(QStringLiteral("1125")));
}

// The cell of the sheet's mark file with the code (question * 10 + option).
inline qmk::CorrectionMark MarkCell(std::string_view grade, const std::string& examNumber, int code)
{
    const qmk::CorrectionMarks marks = qmk::ReadMarkFile(*qmk::MarkFilePath(grade, examNumber)).value_or(qmk::CorrectionMarks{});
    for (const qmk::CorrectionMark& cell : marks) {
        if (cell.nCode == code)
            return cell;
    }
    ADD_FAILURE() << "no cell " << code;
    return {};
}

// A click through the window system in the middle of the cell.
inline void ClickCell(qmk::ImageWindow& window, const qmk::CorrectionMark& cell)
{
    window_input::Click(window, AtPicturePixel(window, (cell.x1 + cell.x2) / 2, (cell.y1 + cell.y2) / 2));
}
