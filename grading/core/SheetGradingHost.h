// What the grading step needs from the window it grades for; each grading window implements it.
#pragma once

#include "GradingVariant.h"

#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

// The teacher's answer to an exam-number conflict.
struct ConflictAnswer {
    enum Choice { Overwrite, Correct, Ignore };
    Choice choice = Ignore;
    std::string correctedCode;  // with Correct: the number the teacher typed
};

// The earlier row that already holds the sheet's number.
struct DuplicateCode {
    std::string sheetCode;      // the sheet's number
    std::string conflictCode;   // column 0 (序号) of the earlier row
    int conflictRow = 0;
};

// Calls arrive on the window's thread, in the order the step takes. The step changes the result
// table itself and says so: a new top row by resultsChanged(), rows overwritten by a later sheet by
// rowsRemoved().
class SheetGradingHost {
public:
    virtual ~SheetGradingHost() = default;

    // Appends to the status log; texts carry their own line breaks.
    virtual void log(const std::string& text) = 0;
    // A message box with an OK button.
    virtual void showMessage(const std::string& text) = 0;
    virtual void beep() = 0;
    // The duplicate dialog; with Overwrite the step removes the earlier row when the sheet's own row
    // replaces it.
    virtual ConflictAnswer askDuplicateCode(const DuplicateCode& conflict, const cv::Mat& markedPicture) = 0;
    // The unknown-number dialog; it offers Correct and Ignore only.
    virtual ConflictAnswer askUnknownCode(const std::string& code, const cv::Mat& markedPicture) = 0;
    virtual void resultsChanged() = 0;
    // The rows were removed, the last first, and the rows numbered again.
    virtual void rowsRemoved(const std::vector<int>& rowsLastFirst) = 0;
    // Shows the marked picture of the sheet whose row the step has just put at `row`.
    virtual void showAnalysis(const cv::Mat& markedPicture, AnalysisView view, int row) = 0;
    virtual void playSound(const std::string& path) = 0;
    virtual void speak(const std::string& text) = 0;
    // The count label (本次已成功阅卷) shows the rows of this run (ResultTable::runRowCount).
    virtual void showCount(int rows) = 0;
    // Rewrites the running backup from the key and the whole result table.
    virtual void writeBackup() = 0;

    // Camera only: the pacing timers, closing the analysis window, the reference sheet size (taken while
    // the count label still reads 0) and the end of a one-sheet run.
    virtual void killTimer(CaptureTimer) {}
    virtual void setTimer(CaptureTimer) {}
    virtual void closeAnalysis() {}
    virtual void takeReferenceSize(cv::Size) {}
    virtual void stopGrading(bool /*resetStartButton*/) {}
    // Image folder only: save the cut-out subjective answer area under the sheet's number.
    virtual void saveSubjectiveArea(const std::string& /*code*/) {}
};
