// The picture window of a graded sheet in which clicks turn answer cells over and re-score its row.
#pragma once

#include "MarkFile.h"
#include "PictureWindowLoad.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <opencv2/core/mat.hpp>

class CQMKApp;
class QWidget;
namespace qmk {
class ImageWindow;
}
class ResultTable;

// Works on the sheet's own picture and marks, and on the sheet's own row wherever sorts and later sheets
// have moved it (several rows may share a number, "XXXX" for one); once that row is gone clicks change
// nothing. Clicks change the window's copy, the marks and the row, never the files.
class SheetAnalysisWindow {
public:
    using RowChanged = std::function<void(int row)>;
    using Log = std::function<void(const std::string& text)>;

    // The picture window belongs to `owner`, the grading window, whose status log `log` appends to.
    SheetAnalysisWindow(QString name, QWidget& owner, CQMKApp& app, ResultTable& results, RowChanged rowChanged,
                        Log log);
    // The window may stay open; its clicks no longer reach anything.
    ~SheetAnalysisWindow();
    SheetAnalysisWindow(const SheetAnalysisWindow&) = delete;
    SheetAnalysisWindow& operator=(const SheetAnalysisWindow&) = delete;

    // Opens the window at once on the stored picture of the sheet in the row, saying that it is being
    // read, and shows the picture once read; the window is left as it was when there is no picture
    // file. A picture that cannot be read leaves the window showing the sheet it showed before, or
    // closes a window opened for it, and the log says which file and why.
    void Open(int row);
    // The picture Open asked for has neither arrived nor been given up.
    bool Reading() const { return m_reading.pending(); }
    // The picture Open asked for is given up; a window still saying that it reads closes.
    void GiveUpReading();
    // Shows the marked picture of a sheet just graded into `row`, with its mark table. With `clickable`,
    // clicks turn cells over on a fresh copy of the picture while `clicksAllowed` says so.
    void ShowGraded(const cv::Mat& picture, std::span<const MarkPoint, kMarkTableSize> markTable, int row,
                    bool resizable, bool clickable);
    void SetClickGate(std::function<bool()> clicksAllowed) { m_clicksAllowed = std::move(clicksAllowed); }
    // The owner's list the teacher works in: the window opens where it leaves the list in sight.
    void KeepClear(QWidget* list) { m_keepClear = list; }
    // A left click at (x, y) in picture pixels.
    void Click(int x, int y);

private:
    // The stored picture read for the row of `rowId`, with the marks of `markFile`; `showedASheet` when
    // the window showed a sheet as the picture was asked for.
    void showStored(qmk::ImageWindow& window, const cv::Mat& picture, const std::optional<std::filesystem::path>& markFile,
                    int rowId, bool showedASheet);
    void listenToClicks(qmk::ImageWindow& window);

    QString m_name;
    QWidget& m_owner;
    QWidget* m_keepClear = nullptr;
    CQMKApp& m_app;
    ResultTable& m_results;
    RowChanged m_rowChanged;
    Log m_log;
    qmk::PictureWindowLoad m_reading;
    cv::Mat m_canvas;
    qmk::CorrectionMarks m_marks;
    std::optional<int> m_rowId;  // none when the sheet's marks could not be read
    std::function<bool()> m_clicksAllowed;
};
