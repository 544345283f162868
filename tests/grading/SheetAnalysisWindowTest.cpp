// The analysis window re-scores the row of the sheet it shows, wherever that row has moved.
#include "ImageWindow.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "SheetAnalysisWindow.h"

#include <gtest/gtest.h>

#include <array>

TEST(SheetAnalysisWindow, ClicksRescoreTheGradedRowAmongRowsOfTheSameNumber)
{
    CQMKApp app;
    app.m_nQuestionCount = 1;
    app.m_nItemNo[1] = 1;
    app.m_strAnswer[1] = "A";
    app.m_strQuestionType[1] = "单选";
    app.m_fScore[1] = 2.0f;
    ResultTable results;
    results.setTitles(ResultTable::TitlesForKey(app));
    // Three sheets graded with their number ignored, each answering A.
    for (int sheet = 1; sheet <= 3; ++sheet) {
        results.insertTopRow();
        results.setCell(0, ResultTable::kSequence, std::to_string(sheet));
        results.setCell(0, ResultTable::kExamNumber, "XXXX");
        results.setCell(0, ResultTable::kScore, "2.0");
        results.setCell(0, ResultTable::kFirstQuestion, "A");
    }
    std::array<MarkPoint, kMarkTableSize> marks{};
    marks[11] = {11, 10, 10, 20, 20, true};
    marks[12] = {12, 30, 10, 40, 20, false};
    std::vector<int> changed;
    const QString name = QStringLiteral("答题卡数据分析详情");
    QWidget gradingWindow;
    SheetAnalysisWindow window(name, gradingWindow, app, results, [&](int row) { changed.push_back(row); },
                               [](const std::string&) {});
    window.ShowGraded(cv::Mat(50, 50, CV_8UC3, cv::Scalar::all(255)), marks, 0, true, true);

    results.reorderRows({2, 1, 0});  // sorted: the sheet shown is now the bottom row
    window.Click(35, 15);
    EXPECT_EQ(changed, std::vector<int>{2});
    EXPECT_EQ(results.cell(2, ResultTable::kFirstQuestion), "【AB】");
    EXPECT_EQ(results.cell(2, ResultTable::kScore), "0.0");
    for (int row : {0, 1})
        EXPECT_EQ(results.cell(row, ResultTable::kScore), "2.0") << row;

    results.removeRow(2);  // once its row is gone, clicks change nothing
    window.Click(15, 15);
    EXPECT_EQ(changed.size(), 1u);
    for (int row : {0, 1})
        EXPECT_EQ(results.cell(row, ResultTable::kFirstQuestion), "A") << row;
    qmk::ImageWindow::Destroy(name);
}
