// The sheet-type check of a found sheet: a sheet fits its own layout and no other, however it was filled in.
#include "SheetTypeFit.h"

#include "CardCatalog.h"
#include "GridReaders.h"
#include "SheetReadBack.h"
#include "SheetRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

// The sheet as a finder hands it on: the print rectified to 480 pixels across, a little soft.
cv::Mat FoundSheet(const Card& card, const SheetMarks& marks)
{
    constexpr int kWidth = 480;
    RenderOptions options;
    options.size = cv::Size(kWidth, kWidth * card.getynum() / card.getxnum());
    cv::Mat sheet = RenderSheet(card, marks, options).image;
    cv::GaussianBlur(sheet, sheet, cv::Size(), 0.8);
    return sheet;
}

// Every digit of the number and most questions answered, as a student hands a sheet in.
SheetMarks HandedIn(const Card& card, std::uint64_t seed)
{
    cv::RNG rng(seed);
    return RandomSheetMarks(card, rng);
}

bool Fits(const cv::Mat& sheet, std::string_view layout)
{
    return qmk::SheetFitsLayout(sheet, *CreateCard(layout));
}

// A mark of pencil `grey` filling most of cell (column, row), drawn over the sheet.
void Pencil(cv::Mat& sheet, const Card& card, int column, int row, int grey)
{
    const double w = static_cast<double>(sheet.cols) / card.getxnum();
    const double h = static_cast<double>(sheet.rows) / card.getynum();
    cv::ellipse(sheet, cv::Point2d((column - 0.5) * w, (row - 0.5) * h), cv::Size2d(0.4 * w, 0.34 * h), 0, 0, 360,
                cv::Scalar(grey), cv::FILLED, cv::LINE_AA);
}

} // namespace

TEST(SheetTypeFit, EveryTypeHandedInFitsItselfAndNoOtherTypeOfTheCatalog)
{
    std::uint64_t seed = 1;
    for (const CardType& own : CardTypeTable()) {
        const std::unique_ptr<Card> card = CreateCard(own.className);
        const cv::Mat sheet = FoundSheet(*card, HandedIn(*card, seed++));
        EXPECT_TRUE(Fits(sheet, own.className)) << own.className;
        for (const CardType& other : CardTypeTable()) {
            if (other.className != own.className) {
                EXPECT_FALSE(Fits(sheet, other.className)) << own.className << " read as " << other.className;
            }
        }
    }
}

// Two types of one grid differ where one prints a question's number and the other a bubble. Without a
// pencil mark there, the print tells them apart: on a blank sheet as the program draws it for printing,
// and on the same sheet numbered, scanned and found, down to the size of a sheet in a camera frame.
TEST(SheetTypeFit, WithoutMarksWhereTheyDifferThePrintTellsTypesOfOneGridApart)
{
    RenderOptions printed;
    printed.cellSize = 48;
    printed.paperGrey = 255;
    for (const CardType& own : CardTypeTable()) {
        const std::unique_ptr<Card> card = CreateCard(own.className);
        for (const SheetMarks& marks : {SheetMarks{}, SheetMarks{"0334", {}}}) {
            const cv::Mat page = RenderSheet(*card, marks, printed).image;
            for (const int width : {page.cols, 480, 300}) {
                cv::Mat sheet;
                cv::resize(page, sheet, cv::Size(width, width * page.rows / page.cols), 0, 0, cv::INTER_AREA);
                cv::GaussianBlur(sheet, sheet, cv::Size(), 0.7);
                SCOPED_TRACE(std::string(own.className) + " numbered '" + marks.examNumber + "', "
                             + std::to_string(width) + " pixels wide");
                EXPECT_TRUE(Fits(sheet, own.className));
                for (const CardType& other : CardTypeTable()) {
                    const std::unique_ptr<Card> twin = CreateCard(other.className);
                    if (other.className != own.className && twin->getxnum() == card->getxnum()
                        && twin->getynum() == card->getynum()) {
                        EXPECT_FALSE(Fits(sheet, other.className)) << "read as " << other.className;
                    }
                }
            }
        }
    }
}

// Light pencil, two question numbers circled and the number written into its boxes do not make a
// student's sheet another type's.
TEST(SheetTypeFit, AStudentsLightFillsAndStrayMarksKeepTheSheetItsType)
{
    for (const std::string_view layout : {"card30h", "card40v_mini"}) {
        const std::unique_ptr<Card> card = CreateCard(layout);
        SheetMarks marks;
        marks.examNumber = "1002";
        cv::Mat sheet = FoundSheet(*card, marks);
        for (int question = 1; question <= 8; ++question) {
            const QuestionCells cells = QuestionCellsOf(*card, question);
            Pencil(sheet, *card, cells.column, cells.row, 170);  // option A, a third darker than the paper
        }
        for (int question : {3, 7}) {
            const QuestionCells cells = QuestionCellsOf(*card, question);
            const bool down = cells.direction == 0;
            Pencil(sheet, *card, cells.column - (down ? 0 : 1), cells.row - (down ? 1 : 0), 40);
        }
        for (int digit = 0; digit < card->getcodenum(); ++digit)
            Pencil(sheet, *card, card->getcodex() + digit, card->getcodey() - 1, 40);
        EXPECT_TRUE(Fits(sheet, layout)) << layout;
    }
}
