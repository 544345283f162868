// A small graded exam that the result-file tests write out: three questions, three students.
#pragma once

#include "CalendarDate.h"
#include "Gbk.h"
#include "QMKApp.h"
#include "ResultFile.h"
#include "ResultTable.h"
#include "ScoreReportInput.h"
#include "TextFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace golden {

inline const CalendarDate kDate{2024, 3, 8};

inline void SetSlot(CQMKApp& app, int slot, int item, const char* answer, const char* kind, float score,
                    const char* judge, float partial)
{
    app.m_nItemNo[slot] = item;
    app.m_strAnswer[slot] = answer;
    app.m_strQuestionType[slot] = kind;
    app.m_fScore[slot] = score;
    app.m_strJudgeMode[slot] = judge;
    app.m_fPartialScore[slot] = partial;
}

// Grade 初一, subject 数学; slot 1 entered through the picker, which stores the judge mode "-".
inline void SetKey(CQMKApp& app)
{
    app.m_strGrade = "初一";
    app.m_strSubject = "数学";
    app.m_nQuestionCount = 3;
    SetSlot(app, 1, 1, "A", "单选", 2.0f, "-", 0.0f);
    SetSlot(app, 2, 2, "BCD", "多选", 4.0f, "严格判断", 0.0f);
    SetSlot(app, 3, 3, "AC", "多选", 4.0f, "允许漏选", 2.0f);
}

// Rows as the grading step leaves them, the newest at the top.
inline ResultTable Table(const CQMKApp& app, const std::vector<std::vector<std::string>>& rowsTopDown)
{
    ResultTable table;
    table.setTitles(ResultTable::TitlesForKey(app));
    for (auto row = rowsTopDown.rbegin(); row != rowsTopDown.rend(); ++row) {
        table.insertTopRow();
        for (int column = 0; column < static_cast<int>(row->size()); ++column)
            table.setCell(0, column, (*row)[column]);
    }
    return table;
}

inline ResultTable Table(const CQMKApp& app)
{
    return Table(app, {
                          {"3", "1003", "王五", "2", "2.0", "A", "【BC】", "【漏选】"},
                          {"2", "1002", "李四", "1", "6.0", "【B】", "BCD", "(A)"},
                          {"1", "1001", "张三", "1", "10.0", "A", "BCD", "AC"},
                      });
}

// The exam's result.csv and LastExamKeys.csv as its save writes them, line by line.
inline const std::vector<std::string> kResultFileLines{
    "考号,姓名,班级,总分,第1题,第2题,第3题,",
    "1003,王五,2,2.0,A,【BC】,【漏选】,",
    "1002,李四,1,6.0,【B】,BCD,(A),",
    "1001,张三,1,10.0,A,BCD,AC,",
};
inline const std::vector<std::string> kAnswerKeyFileLines{
    "2024年-3月-8号,初一,数学",
    "1,A,单选,2.0",
    "2,BCD,多选,4.0,严格判断,0.0",
    "3,AC,多选,4.0,允许漏选,2.0",
};

// result.csv of the exam as the report window lists it: the title's fields and every line's.
struct ListedResults {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
};

// The file's text as it must be on disk: GBK, every line ending in CR LF.
inline std::string Gbk(const std::vector<std::string>& lines)
{
    return qmk::JoinGbkLines(lines);
}

// result.csv's content from bytes a test keeps within every limit of the reader.
inline qmk::ResultFileContent ParsedResultFile(std::string_view bytes)
{
    return qmk::ParseResultFile(bytes).content.value();
}

inline ListedResults ListedResultFile()
{
    const qmk::ResultFileContent file = ParsedResultFile(Gbk(kResultFileLines));
    ListedResults listed{file.title.fields, {}};
    for (const qmk::ResultFileLine& line : file.rows)
        listed.rows.push_back(line.fields);
    return listed;
}

inline std::vector<qmk::KeyAnswer> KeyAnswers()
{
    CQMKApp app;
    SetKey(app);
    return qmk::KeyAnswersOf(app);
}

inline std::optional<std::string> Bytes(const std::filesystem::path& path)
{
    return qmk::ReadFileBytes(path);
}

} // namespace golden
