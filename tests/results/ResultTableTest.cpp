// The result table: titles from the key, rows at the top, overwriting and renumbering, safe reads.
#include "CpuTime.h"
#include "MarkScoring.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "SanitizerSlowdown.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

std::vector<std::string> Column(const ResultTable& table, int column)
{
    std::vector<std::string> cells;
    for (int row = 0; row < table.rowCount(); ++row)
        cells.push_back(table.cell(row, column));
    return cells;
}

} // namespace

TEST(ResultTable, TitlesFollowTheKeysItemNumbers)
{
    ScopedWorkDir dir;
    CQMKApp app;
    app.m_nQuestionCount = 2;
    app.m_nItemNo[1] = 7;
    app.m_nItemNo[2] = 12;
    EXPECT_EQ(ResultTable::TitlesForKey(app),
              (std::vector<std::string>{"序号", "考号", "姓名", "班级", "得分", "第7题", "第12题"}));
}

TEST(ResultTable, NewRowsGoOnTopAndOverwritingRenumbersFromTheTop)
{
    ResultTable table;
    table.setTitles(ResultTable::FixedTitles());
    for (const char* code : {"1001", "1002", "1003", "1004"}) {
        table.insertTopRow();
        table.setCell(0, ResultTable::kSequence, std::to_string(table.rowCount()));
        table.setCell(0, ResultTable::kExamNumber, code);
    }
    EXPECT_EQ(Column(table, ResultTable::kExamNumber), (std::vector<std::string>{"1004", "1003", "1002", "1001"}));

    table.removeRow(2);
    table.renumber();
    EXPECT_EQ(Column(table, ResultTable::kSequence), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(Column(table, ResultTable::kExamNumber), (std::vector<std::string>{"1004", "1003", "1001"}));

    const int idOf1003 = table.rowId(1);
    const int idOf1002 = table.rowId(2);
    table.reorderRows({2, 0, 1});
    EXPECT_EQ(Column(table, ResultTable::kExamNumber), (std::vector<std::string>{"1001", "1004", "1003"}));

    // A row keeps its identity through sorts and later rows; a removed row's identity finds nothing.
    table.insertTopRow();
    EXPECT_EQ(table.rowWithId(idOf1003), 3);
    table.removeRow(3);
    EXPECT_EQ(table.rowWithId(idOf1003), std::nullopt);
    EXPECT_NE(table.rowId(0), idOf1002);  // identities are not reused
}

TEST(ResultTable, CellsOutsideTheTableReadEmptyAndIgnoreWrites)
{
    ResultTable table;
    table.setTitles(ResultTable::FixedTitles());
    EXPECT_EQ(table.cell(0, ResultTable::kExamNumber), "");  // no row yet: the newest number is empty
    table.insertTopRow();
    table.setCell(0, 9, "A");
    table.setCell(3, 1, "A");
    EXPECT_EQ(table.cell(0, 9), "");
    EXPECT_EQ(table.cell(-1, 1), "");
    EXPECT_EQ(table.slotTitle(1, 4), "第4题");
    table.setTitles({"a", "b"});
    EXPECT_EQ(table.cell(0, 1), "");
    EXPECT_EQ(table.slotTitle(1, 4), "第4题");
}

TEST(ResultTable, AScoreGoesToTheScoreAndQuestionColumns)
{
    ResultTable table;
    table.setTitles({"序号", "考号", "姓名", "班级", "得分", "第1题", "第2题"});
    table.insertTopRow();
    table.setCell(0, ResultTable::kName, "张三");
    table.placeScore(0, qmk::RowScore{"4.5", {"A", "(BC)", "D"}});  // a third cell has no column
    EXPECT_EQ(table.cell(0, ResultTable::kName), "张三");
    EXPECT_EQ(table.cell(0, ResultTable::kScore), "4.5");
    EXPECT_EQ(table.cell(0, ResultTable::kFirstQuestion), "A");
    EXPECT_EQ(table.cell(0, ResultTable::kFirstQuestion + 1), "(BC)");
    EXPECT_EQ(table.columnCount(), 7);
}

// A resume places all its rows at once: inserting each at the top would be quadratic in the rows.
TEST(ResultTable, RowsPlacedTogetherGoOnTopInLinearTime)
{
    constexpr int kRows = 100000;
    std::vector<std::vector<std::string>> rows;
    for (int row = 1; row <= kRows; ++row)
        rows.push_back({std::to_string(row), std::to_string(100000 + row), "学生", "1", "1.0", "A"});
    ResultTable table;
    table.setTitles(ResultTable::FixedTitles());
    const auto started = ThreadCpuTime();
    table.insertTopRows(std::move(rows));
    const auto elapsed = ThreadCpuTime() - started;
    ASSERT_EQ(table.rowCount(), kRows);
    EXPECT_EQ(table.cell(0, ResultTable::kExamNumber), "200000");
    EXPECT_EQ(table.cell(kRows - 1, ResultTable::kExamNumber), "100001");
    EXPECT_EQ(table.cell(0, ResultTable::kScore + 1), "");  // cut to the table's columns
    EXPECT_EQ(table.rowId(0), table.rowId(kRows - 1) + kRows - 1); // as if inserted one by one
    EXPECT_LT(elapsed, std::chrono::seconds(1) * kSanitizerSlowdown);
}
