// Scoring a sheet again from its marks, and the cell a click hits and turns over.
#include "MarkCorrection.h"
#include "MarkScoring.h"
#include "QMKApp.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <set>

namespace {

using qmk::CorrectionMark;
using qmk::CorrectionMarks;

// Eight option cells per question, 10 pixels apart, those in `filled` marked.
CorrectionMarks Sheet(const std::vector<int>& questions, const std::set<int>& filled)
{
    // A code is the question times ten plus the option, so question 4's option 2 is code 42, drawn
    // from x 20, y 40 to 28, 48.
    CorrectionMarks marks;
    for (const int question : questions) {
        for (int option = 1; option <= 8; ++option) {
            const int code = question * 10 + option;
            const int x = option * 10;
            const int y = question * 10;
            marks.push_back({code, x, y, x + 8, y + 8, option, filled.count(code) > 0});
        }
    }
    return marks;
}

// Every slot is worth 3.0 with a partial score of 1.5, so the totals below come in steps of 1.5.
void SetSlot(CQMKApp& key, int slot, int item, const char* answer, const char* kind, const char* judge)
{
    key.m_nItemNo[slot] = item;
    key.m_strAnswer[slot] = answer;
    key.m_strQuestionType[slot] = kind;
    key.m_strJudgeMode[slot] = judge;
    key.m_fScore[slot] = 3.0f;
    key.m_fPartialScore[slot] = 1.5f;
}

} // namespace

TEST(MarkScoring, LettersComeFromTheFirstEightOptionsAndHitsAreStrict)
{
    CorrectionMarks marks;
    auto mark = [&](int code, bool filled) { marks.push_back({code, 10, 20, 30, 40, code % 10, filled}); };
    mark(31, false);
    mark(33, true);
    mark(38, true);
    mark(39, true); // a ninth option never counts
    // Question 3's filled codes 33 and 38 give C and H. Question 4 has no marks at all and reads
    // as missed.
    EXPECT_EQ(qmk::FilledLetters(marks, 3), "CH");
    EXPECT_EQ(qmk::FilledLetters(marks, 4), "漏选");
    // Options 1 to 8 map to A to H; 0 and 9 fall outside that range and give X.
    EXPECT_EQ(qmk::ChoiceLetter(1) + qmk::ChoiceLetter(8) + qmk::ChoiceLetter(0) + qmk::ChoiceLetter(9), "AHXX");
    const std::optional<int> hit = qmk::HitMarkCell(marks, 11, 21);
    ASSERT_TRUE(hit);
    EXPECT_EQ(marks[*hit].nCode, 31); // overlapping cells: the first record takes the click
    // Points on an edge miss: x 10 equals x1 and y 40 equals y2, so a hit needs the point strictly
    // inside the cell.
    EXPECT_EQ(qmk::HitMarkCell(marks, 10, 25), std::nullopt);
    EXPECT_EQ(qmk::HitMarkCell(marks, 15, 40), std::nullopt);
}

TEST(MarkScoring, EveryQuestionOfTheKeyIsScoredByTheOneRule)
{
    CQMKApp key;
    SetSlot(key, 1, 4, "B", "单选", "");
    SetSlot(key, 2, 5, "ACD", "多选", "严格判断");
    SetSlot(key, 3, 6, "ACD", "多选", "允许漏选");
    key.m_nQuestionCount = 3;
    struct Case {
        std::set<int> filled;
        std::vector<std::string> cells;
        const char* total;
    };
    // In the second case question 4's BD is wrong. Question 5's AC is short under strict judging
    // and scores 0. Question 6's AC is short under allowed omission and earns the 1.5 partial,
    // shown in round brackets.
    const Case cases[] = {
        {{42, 51, 53, 54, 61, 63, 64}, {"B", "ACD", "ACD"}, "9.0"},
        {{42, 44, 51, 53, 61, 63}, {"【BD】", "【AC】", "(AC)"}, "1.5"},
        {{61, 62}, {"【漏选】", "【漏选】", "【AB】"}, "0.0"},
        {{42, 51, 53, 54}, {"B", "ACD", "【漏选】"}, "6.0"},
    };
    for (const Case& c : cases) {
        // Sheet questions 4 to 6 are matched to the key by item number, not by slots 1 to 3.
        const qmk::RowScore score = qmk::ScoreMarks(key, Sheet({4, 5, 6}, c.filled));
        EXPECT_EQ(score.cells, c.cells) << c.total;
        EXPECT_EQ(score.total, c.total);
    }
    // With no questions counted, a filled mark yields no cells and a zero total.
    key.m_nQuestionCount = 0;
    const qmk::RowScore none = qmk::ScoreMarks(key, Sheet({4}, {42}));
    EXPECT_TRUE(none.cells.empty());
    EXPECT_EQ(none.total, "0.0");
}

TEST(MarkScoring, TwoTogglesRestoreTheCellAndLeaveBothOutlines)
{
    cv::Mat canvas(20, 20, CV_8UC3, cv::Scalar(255, 255, 255));
    CorrectionMark cell{11, 4, 4, 15, 15, 1, false};
    // The first toggle fills the cell and frames it in red, BGR 0,0,255, along row 4.
    qmk::ToggleMarkCell(cell, canvas, cv::Scalar(204, 204, 204));
    EXPECT_TRUE(cell.bFilled);
    EXPECT_EQ(canvas.at<cv::Vec3b>(4, 10), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(canvas.at<cv::Vec3b>(5, 10), cv::Vec3b(255, 255, 255)); // 1 pixel wide
    qmk::ToggleMarkCell(cell, canvas, cv::Scalar(204, 204, 204));
    EXPECT_FALSE(cell.bFilled);
    EXPECT_EQ(canvas.at<cv::Vec3b>(4, 10), cv::Vec3b(204, 204, 204)); // the grey frame covers the red one
    EXPECT_EQ(canvas.at<cv::Vec3b>(5, 10), cv::Vec3b(204, 204, 204)); // 2 pixels wide
}
