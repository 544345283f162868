// The picture window of a graded sheet in which clicks turn answer cells over and re-score its row.
#pragma once

#include "FolderAnalysis.h"

#include <QString>

#include <functional>
#include <string>

#include <opencv2/core/mat.hpp>

class CQMKApp;
namespace qmk {
class ImageWindow;
}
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
    // Shows the marked picture of a sheet just graded, with its marks. With `clickable`, clicks turn
    // cells over on a fresh copy of the picture while `clicksAllowed` says so.
    void ShowGraded(const cv::Mat& picture, const MarkTable& marks, const std::string& examNumber, bool resizable,
                    bool clickable);
    void SetClickGate(std::function<bool()> clicksAllowed) { m_clicksAllowed = std::move(clicksAllowed); }
    // A left click at (x, y) in picture pixels.
    void Click(int x, int y);

private:
    void listenToClicks(qmk::ImageWindow& window);

    QString m_name;
    CQMKApp& m_app;
    ResultTable& m_results;
    RowChanged m_rowChanged;
    cv::Mat m_canvas;
    MarkTable m_marks{};
    std::string m_examNumber;  // empty when the sheet's marks could not be read
    std::function<bool()> m_clicksAllowed;
};
