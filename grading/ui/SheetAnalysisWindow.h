// The picture window of a graded sheet in which clicks turn answer cells over and re-score its row.
#pragma once

#include "FolderAnalysis.h"

#include <QString>

#include <functional>
#include <string>

#include <opencv2/core/mat.hpp>

class CQMKApp;
class ResultTable;

// Works on the sheet's own picture and mark file, and on the row that holds the sheet's exam number,
// wherever later sheets have moved it; clicks change the window's copy, the marks and the row, never
// the files.
class SheetAnalysisWindow {
public:
    using RowChanged = std::function<void(int row)>;

    SheetAnalysisWindow(QString name, CQMKApp& app, ResultTable& results, RowChanged rowChanged);
    // The window may stay open; its clicks no longer reach anything.
    ~SheetAnalysisWindow();
    SheetAnalysisWindow(const SheetAnalysisWindow&) = delete;
    SheetAnalysisWindow& operator=(const SheetAnalysisWindow&) = delete;

    // Shows the stored picture of the sheet; false, and the window left as it was, when there is none.
    bool Open(const std::string& examNumber);
    // A left click at (x, y) in picture pixels.
    void Click(int x, int y);

private:
    QString m_name;
    CQMKApp& m_app;
    ResultTable& m_results;
    RowChanged m_rowChanged;
    cv::Mat m_canvas;
    MarkTable m_marks{};
    std::string m_examNumber;  // empty when the sheet's marks could not be read
};
