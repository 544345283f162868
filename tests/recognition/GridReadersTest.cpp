// Exam-number and answer readers on hand-made binary sheets with 10 x 10 pixel cells.
#include "GridReaders.h"

#include "CardCatalog.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace {

// IsDarkPixel counts a value equal to kDarkThreshold as dark, as a test below checks.
constexpr int kCell = 10;
constexpr int kDarkThreshold = 50;
constexpr uchar kWhite = 255;
constexpr uchar kBlack = 0;

// A white sheet of columns x rows cells of exactly 10 x 10 pixels (nominal area 100), with the exam
// number at column 2, row 6 as in the full-size layouts.
class ReaderSheet {
public:
    // Cells are numbered from 1, so cell (c, r) covers x from (c - 1) * 10 and y from (r - 1) *
    // 10. The readers are given grid(), whose sheet is assigned image_ here, after the darken and
    // fill calls have marked it.
    ReaderSheet(int columns, int rows, int questionCount)
        : image_(rows * kCell, columns * kCell, CV_8UC1, cv::Scalar(kWhite)),
          outlines_(image_.size(), CV_8UC3, cv::Scalar::all(0))
    {
        grid_.sheet = image_;
        grid_.darkThreshold = kDarkThreshold;
        grid_.cellWidth = kCell;
        grid_.cellHeight = kCell;
        grid_.columns = columns;
        grid_.rows = rows;
        grid_.questionCount = questionCount;
    }

    // Darkens `count` pixels of the cell's interior, away from the boundary lines it shares with its
    // neighbours, so that exactly `count` of its sampled pixels are dark.
    void darken(int column, int row, int count)
    {
        // Pixel i goes to row 1 + i / 9 and column 1 + i % 9 inside the cell, filling the 9 x 9
        // interior row by row. For example, a count of 21 darkens two full rows and three pixels
        // of a third.
        for (int i = 0; i < count; ++i)
            image_.at<uchar>((row - 1) * kCell + 1 + i / 9, (column - 1) * kCell + 1 + i % 9) = kBlack;
    }

    // 81 pixels is the whole 9 x 9 interior.
    void fill(int column, int row) { darken(column, row, 81); }

    SheetGrid& grid() { return grid_; }
    cv::Mat& outlines() { return outlines_; }

private:
    // image_ is declared before outlines_, so it is already built when outlines_ takes its size in
    // the initialiser list.
    cv::Mat image_;
    cv::Mat outlines_;
    SheetGrid grid_;
};

const ExamNumberArea kArea{2, 6, 4, 10};

// The red outline the readers draw around the cell whose last sampled pixel is (x, y).
cv::Mat OutlinesAround(cv::Size size, const std::vector<cv::Point>& lastPixels)
{
    // Each rectangle runs from p - (10, 10) to p, one pixel wide, in red (BGR 0, 0, 255). The
    // point (30, 80) thus draws the box from (20, 70) to (30, 80).
    cv::Mat expected(size, CV_8UC3, cv::Scalar::all(0));
    for (const cv::Point p : lastPixels)
        cv::rectangle(expected, p - cv::Point(kCell, kCell), p, cv::Scalar(0, 0, 255), 1, cv::LINE_8);
    return expected;
}

bool SameImage(const cv::Mat& a, const cv::Mat& b)
{
    // NORM_INF is zero only if every channel of every pixel matches.
    return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Every entry starts as -7s marked filled, so any entry a reader writes differs from it and any
// entry left alone still matches.
std::array<MarkPoint, kMarkTableSize> SentinelTable()
{
    std::array<MarkPoint, kMarkTableSize> table;
    for (MarkPoint& mark : table)
        mark = {-7, -7, -7, -7, -7, true};
    return table;
}

bool SameMark(const MarkPoint& a, const MarkPoint& b)
{
    return a.nCode == b.nCode && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.bFilled == b.bFilled;
}

} // namespace

// A blank column reads as X. Asking for more columns than the area's four still gives four digits,
// asking for three drops the leftmost column, and zero or a negative count gives an empty string.
TEST(ExamNumberReaderTest, ReadsTheWantedColumnsFromTheRight)
{
    struct Case {
        const char* marked;  // digit per column, ' ' for a blank column
        int wanted;
        const char* expected;
    };
    const Case cases[] = {
        {"    ", 4, "XXXX"}, {"    ", 2, "XX"}, {"1234", 6, "1234"}, {"1234", 4, "1234"},
        {"1234", 3, "234"},  {"1 34", 4, "1X34"}, {"1234", 0, ""},   {"1234", -1, ""},
    };
    for (const Case& c : cases) {
        ReaderSheet sheet(18, 16, 20);
        for (int i = 0; i < 4; ++i)
            if (c.marked[i] != ' ')
                sheet.fill(kArea.column + i, kArea.row + (c.marked[i] - '0'));
        EXPECT_EQ(ReadExamNumber(sheet.grid(), kArea, c.wanted, nullptr), c.expected)
            << "marked \"" << c.marked << "\", wanted " << c.wanted;
    }
}

TEST(ExamNumberReaderTest, OutlinesExactlyTheDigitsRead)
{
    ReaderSheet sheet(18, 16, 20);
    for (int i = 0; i < 4; ++i)
        sheet.fill(kArea.column + i, kArea.row + i + 1);  // "1234"
    // Only the three rightmost columns are read, so the first column's 1 gets no outline.
    ASSERT_EQ(ReadExamNumber(sheet.grid(), kArea, 3, &sheet.outlines()), "234");
    // Digit d of column c ends at pixel (c * 10, (6 + d) * 10).
    EXPECT_TRUE(SameImage(sheet.outlines(), OutlinesAround(sheet.outlines().size(), {{30, 80}, {40, 90}, {50, 100}})));
}

TEST(ExamNumberReaderTest, DarkestDigitWinsAndTheSmallerOnATie)
{
    struct Case {
        int darkOf3;
        int darkOf7;
        const char* expected;
    };
    const Case cases[] = {{40, 40, "3"}, {40, 41, "7"}, {41, 40, "3"}, {5, 4, "3"}, {4, 4, "X"}};
    for (const Case& c : cases) {
        ReaderSheet sheet(18, 16, 20);
        sheet.darken(kArea.column, kArea.row + 3, c.darkOf3);
        sheet.darken(kArea.column, kArea.row + 7, c.darkOf7);
        // The area is one column wide with ten digit rows, and one column is wanted.
        EXPECT_EQ(ReadExamNumber(sheet.grid(), {kArea.column, kArea.row, 1, 10}, 1, nullptr), c.expected)
            << c.darkOf3 << " vs " << c.darkOf7 << " dark pixels";
    }
}

TEST(ExamNumberReaderTest, CellsOutsideTheGridOrPictureReadAsBlank)
{
    ReaderSheet sheet(18, 16, 20);
    // With 18 columns, the next three columns of this area (18 to 20) give no reading and come out
    // as X.
    sheet.fill(17, 6);  // digit 0 of an area starting in the last inner column
    EXPECT_EQ(ReadExamNumber(sheet.grid(), {17, 6, 4, 10}, 4, nullptr), "0XXX");

    // The grid claims 40 columns, but the picture is only 180 pixels wide.
    SheetGrid tooLarge = sheet.grid();  // a grid that claims more cells than the picture holds
    tooLarge.columns = 40;
    EXPECT_EQ(ReadExamNumber(tooLarge, {17, 6, 4, 10}, 4, nullptr), "0XXX");

    // A nominal area of 0.25 pixels makes even the filled cell read as X.
    SheetGrid degenerate = sheet.grid();  // nominal cell area below one pixel
    degenerate.cellWidth = 0.5f;
    degenerate.cellHeight = 0.5f;
    EXPECT_EQ(ReadExamNumber(degenerate, {17, 6, 4, 10}, 4, nullptr), "XXXX");
}

// The nominal cell area is 100, so 21 dark pixels give 0.21, which is above 0.2. With a ratio of
// 0, a single dark pixel is enough, and 81 dark pixels give 0.81 against 0.8. The 漏选 string is
// what the reader returns when no option passes.
TEST(QuestionReaderTest, FillRatioAndDigitShareAreStrictThresholds)
{
    struct Case {
        int darkPixels;
        float fillRatio;
        const char* expected;
    };
    // 20 of 100 equals 0.2 in single precision, so it is not above the ratio.
    const Case cases[] = {{20, 0.2f, "漏选"}, {21, 0.2f, "A"}, {0, 0.0f, "漏选"}, {1, 0.0f, "A"}, {81, 0.8f, "A"}};
    for (const Case& c : cases) {
        ReaderSheet sheet(18, 16, 20);
        // Cell (8, 5) is option A of a one-option question laid out as {8, 5, 1, 1}.
        sheet.darken(8, 5, c.darkPixels);
        auto table = SentinelTable();
        EXPECT_EQ(ReadQuestionAnswer(sheet.grid(), 1, {8, 5, 1, 1}, c.fillRatio, nullptr, table), c.expected)
            << c.darkPixels << " dark pixels against " << c.fillRatio;
    }
}

TEST(QuestionReaderTest, RecordsEveryOptionAndOutlinesTheFilledOnes)
{
    ReaderSheet sheet(18, 16, 20);
    sheet.fill(9, 5);   // B
    sheet.fill(11, 5);  // D
    auto table = SentinelTable();
    const auto before = table;

    // Question 12 has four options across columns 8 to 11 of row 5.
    EXPECT_EQ(ReadQuestionAnswer(sheet.grid(), 12, {8, 5, 4, 1}, 0.2f, &sheet.outlines(), table), "BD");

    // Codes are the question times 10 plus the option number from 1, so 121 to 124. x1, y1, x2, y2
    // are the cell's pixel box: column 8 of row 5 gives (70, 40) to (80, 50).
    const MarkPoint expected[] = {{121, 70, 40, 80, 50, false},
                                  {122, 80, 40, 90, 50, true},
                                  {123, 90, 40, 100, 50, false},
                                  {124, 100, 40, 110, 50, true}};
    // Only entries 121 to 124 may change; all others must still equal the sentinel copy.
    for (int i = 0; i < kMarkTableSize; ++i) {
        const MarkPoint& want = i >= 121 && i <= 124 ? expected[i - 121] : before[i];
        EXPECT_TRUE(SameMark(table[i], want)) << "entry " << i;
    }
    EXPECT_TRUE(SameImage(sheet.outlines(), OutlinesAround(sheet.outlines().size(), {{90, 50}, {110, 50}})));
}

TEST(QuestionReaderTest, EightOptionsAndNothingFilled)
{
    struct Case {
        int filledOption;  // -1: none
        const char* expected;
    };
    for (const Case& c : {Case{7, "H"}, Case{-1, "漏选"}}) {
        // A 24 x 30 grid holding 75 questions. Question 71's eight options sit at columns 15 to 22
        // of row 27.
        ReaderSheet sheet(24, 30, 75);
        if (c.filledOption >= 0)
            sheet.fill(15 + c.filledOption, 27);
        auto table = SentinelTable();
        EXPECT_EQ(ReadQuestionAnswer(sheet.grid(), 71, {15, 27, 8, 1}, 0.2f, nullptr, table), c.expected);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(table[711 + k].nCode, 711 + k);
            EXPECT_EQ(table[711 + k].bFilled, k == c.filledOption) << "option " << k;
        }
        // Entry 719 would belong to a ninth option, so it must keep its sentinel code.
        EXPECT_EQ(table[719].nCode, -7);
    }
}

TEST(QuestionReaderTest, OptionsRunningDownUseOneColumn)
{
    ReaderSheet sheet(18, 16, 20);
    sheet.fill(14, 8);  // option C of a question at (14, 6)
    auto table = SentinelTable();
    // A last value of 0 puts the options down one column, so option C of a question at row 6 sits
    // in row 8.
    EXPECT_EQ(ReadQuestionAnswer(sheet.grid(), 7, {14, 6, 4, 0}, 0.2f, nullptr, table), "C");
    // Entry 73 is question 7's option C. Column 14 gives x1 = 130, row 8 gives y1 = 70, and option
    // D in row 9 gives y2 = 90.
    EXPECT_EQ(table[73].x1, 130);
    EXPECT_EQ(table[73].y1, 70);
    EXPECT_EQ(table[74].y2, 90);
}

TEST(QuestionReaderTest, RefusesQuestionsTheGridOrTableCannotHold)
{
    struct Case {
        const char* what;
        int question;
        QuestionCells cells;
        int columns = 18;
        int rows = 16;
        float cellSize = kCell;
    };
    const int questionCount = 250;
    // Question 200 with four options is refused, while the next test reads it with three. So code
    // 2003 fits the table but 2004 does not. The last-column and last-row cases reach column 18
    // and row 16 of an 18 x 16 grid. With 40 rows of 30 pixels, the grid needs 1200 rows, but the
    // picture has 160.
    const Case cases[] = {
        {"question 0", 0, {8, 5, 4, 1}},
        {"question above the layout's count", questionCount + 1, {8, 5, 4, 1}},
        {"codes past the mark table", 200, {8, 5, 4, 1}},
        {"negative question", -3, {8, 5, 4, 1}},
        {"no options", 5, {8, 5, 0, 1}},
        {"ten options", 5, {2, 5, 10, 1}},
        {"option in the last grid column", 5, {15, 5, 4, 1}},
        {"option in the last grid row", 5, {8, 13, 4, 0}},
        {"option in grid column 0", 5, {0, 5, 4, 1}},
        {"option in grid row 0", 5, {8, 0, 4, 1}},
        {"grid larger than the picture", 5, {8, 5, 4, 1}, 18, 40, kCell * 3},
        {"nominal cell area below one pixel", 5, {8, 5, 4, 1}, 18, 16, 0.5f},
    };
    for (const Case& c : cases) {
        ReaderSheet sheet(18, 16, questionCount);
        sheet.grid().columns = c.columns;
        sheet.grid().rows = c.rows;
        sheet.grid().cellWidth = c.cellSize;
        sheet.grid().cellHeight = c.cellSize;
        auto table = SentinelTable();
        const auto before = table;
        // A refused question returns nullopt, leaves every table entry as it was and draws no
        // outline.
        EXPECT_EQ(ReadQuestionAnswer(sheet.grid(), c.question, c.cells, 0.2f, &sheet.outlines(), table), std::nullopt)
            << c.what;
        bool unchanged = true;
        for (int i = 0; i < kMarkTableSize; ++i)
            unchanged = unchanged && SameMark(table[i], before[i]);
        EXPECT_TRUE(unchanged) << c.what;
        // reshape(1) presents the 3-channel outlines as one channel, which countNonZero requires.
        EXPECT_EQ(cv::countNonZero(sheet.outlines().reshape(1)), 0) << c.what;
    }
}

TEST(QuestionReaderTest, LastQuestionThatFitsTheMarkTableIsRead)
{
    ReaderSheet sheet(18, 16, 250);
    sheet.fill(10, 5);
    auto table = SentinelTable();
    EXPECT_EQ(ReadQuestionAnswer(sheet.grid(), 200, {8, 5, 3, 1}, 0.2f, nullptr, table), "C");
    EXPECT_EQ(table[2003].nCode, 2003);
    EXPECT_TRUE(table[2003].bFilled);
}

TEST(GridReaderHelpersTest, OptionLetters)
{
    // Options 0 to 9 map to A to J, and anything else, negative included, gives a space.
    const std::pair<int, const char*> cases[] = {{0, "A"}, {1, "B"}, {7, "H"}, {9, "J"}, {10, " "}, {100, " "}, {-1, " "}};
    for (const auto& [option, letter] : cases)
        EXPECT_EQ(OptionLetter(option), letter) << option;
}

TEST(GridReaderHelpersTest, DarkMeansAtMostTheThreshold)
{
    // With a threshold of 50, 49 and 50 are dark and 51 is not.
    const cv::Mat sheet = (cv::Mat_<uchar>(1, 3) << 49, 50, 51);
    EXPECT_TRUE(IsDarkPixel(sheet, 0, 0, 50));
    EXPECT_TRUE(IsDarkPixel(sheet, 1, 0, 50));
    EXPECT_FALSE(IsDarkPixel(sheet, 2, 0, 50));
}

TEST(GridReaderHelpersTest, ReadingThresholdBlockSpansAtMostFourCells)
{
    const auto card = CreateCard("card40v");  // 24 x 22 cells
    struct Case {
        int windowBlock;
        cv::Size sheet;
        int block;
    };
    // Cells of 25 pixels make four cells 100 and give 101; cells of 24.96 make 99.84 and give 99.
    // A window block of 31 is kept when four cells are larger, and 3 is the floor.
    const Case cases[] = {
        {201, {2400, 2200}, 201},  // cells of 100 pixels: the window's block
        {201, {600, 550}, 101},    // cells of 25 pixels
        {201, {599, 550}, 99},     // 24.96 pixels: the odd size below four cells
        {31, {400, 370}, 31},      // a camera sheet keeps the camera's block
        {201, {30, 30}, 5},        // cells of 1.25 pixels
        {201, {10, 10}, 3},        // never below 3
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadingThresholdBlock(c.windowBlock, c.sheet, *card), c.block) << c.sheet;
}
