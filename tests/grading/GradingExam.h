// The exam both grading windows' tests grade: grade 初一, five questions, three students.
#pragma once

#include "QMKApp.h"
#include "RosterFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline const char* const kGrade = "初一";

// Questions 1-4 single choice A, B, C, D; question 5 multiple choice AB with partial credit; 2 points
// each; students 1001 (class 1), 1002 (class 2), 1003 (class 1); a backup every 2 sheets.
inline void SetUpGradingExam(CQMKApp& app, const std::string& layoutClass)
{
    std::filesystem::create_directories(std::string("data/") + kGrade + "/bmps");
    std::filesystem::create_directories("StudentInfo");
    app.m_strGrade = kGrade;
    app.m_strSubject = "数学";
    app.m_strLayoutClass = layoutClass;
    app.m_nCodeNum = 4;
    app.SetAutoBackupNum(2);
    const char* keys[] = {"", "A", "B", "C", "D", "AB"};
    for (int q = 1; q <= 5; ++q) {
        app.m_nItemNo[q] = q;
        app.m_strAnswer[q] = keys[q];
        app.m_strQuestionType[q] = q == 5 ? "多选" : "单选";
        app.m_strJudgeMode[q] = q == 5 ? "允许漏选" : "";
        app.m_fScore[q] = 2.0f;
        app.m_fPartialScore[q] = 1.0f;
    }
    app.m_nQuestionCount = 5;
    ASSERT_TRUE(qmk::WriteRoster(kGrade, {{"1001", "张三", "1"}, {"1002", "李四", "2"}, {"1003", "王五", "1"}}));
}
