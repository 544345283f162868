// Every sheet type, drawn with marks, photographed, rectified from its corners and read back exactly.
#include "CardCatalog.h"
#include "GridReaders.h"
#include "SheetRenderer.h"
#include "SheetWarp.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// What the image-folder grading step reads a sheet with.
constexpr int kThresholdBlock = 201;
constexpr int kSensitivity = 50;
constexpr float kFillRatio = 0.2f;

SheetMarks RandomMarks(const Card& card, cv::RNG& rng)
{
    SheetMarks marks;
    for (int i = 0; i < card.getcodenum(); ++i)
        marks.examNumber += rng.uniform(0, 8) == 0 ? 'X' : static_cast<char>('0' + rng.uniform(0, 10));
    for (int question = 1; question <= card.getmaxanswernum(); ++question) {
        const int options = card.getpointsize(question);
        int chosen = 0;  // bit k: option k filled
        switch (rng.uniform(0, 6)) {
        case 0:
            break;
        case 4:
            chosen = 1 << rng.uniform(0, options);
            chosen |= 1 << rng.uniform(0, options);
            break;
        case 5:
            chosen = rng.uniform(0, 1 << options);
            break;
        default:
            chosen = 1 << rng.uniform(0, options);
            break;
        }
        std::string letters;
        for (int k = 0; k < options; ++k)
            if (chosen & (1 << k))
                letters += static_cast<char>('A' + k);
        if (!letters.empty())
            marks.answers[question] = letters;
    }
    return marks;
}

// A different photograph for each sheet type: quarter turns, a slight tilt, keystone, three backgrounds.
SceneOptions SceneFor(int index)
{
    constexpr std::array kBackgrounds{SceneBackground::Dark, SceneBackground::Bright, SceneBackground::Cluttered};
    SceneOptions scene;
    scene.pictureSize = cv::Size(1100, 1000);
    scene.sheetShare = 0.85;
    scene.rotationDegrees = 90.0 * (index % 4) + 3.0 * (index % 3 - 1);
    scene.perspective = 0.08 * (index % 2);
    scene.cornerJitter = 0.02;
    scene.background = kBackgrounds[index % kBackgrounds.size()];
    scene.unevenLight = 0.3;
    scene.blurSigma = 0.8;
    scene.noiseSigma = 3.0;
    scene.seed = static_cast<unsigned>(index + 1);
    return scene;
}

std::string ExpectedLetters(const SheetMarks& marks, int question)
{
    const auto answer = marks.answers.find(question);
    return answer == marks.answers.end() ? "漏选" : answer->second;
}

} // namespace

TEST(SheetRoundTripTest, EverySheetTypeReadsBackWhatWasDrawn)
{
    cv::RNG rng(20240611);
    int index = 0;
    for (const CardType& type : CardTypeTable()) {
        SCOPED_TRACE(std::string(type.className));
        const auto card = CreateCard(type.className);
        ASSERT_NE(card, nullptr);
        const SheetMarks marks = RandomMarks(*card, rng);
        RenderOptions render;
        render.cellSize = 30;
        const RenderedSheet sheet = RenderSheet(*card, marks, render);
        const PlacedSheet placed = PlaceInScene(sheet.image, SceneFor(index++));

        const cv::Mat upright = NormalizeOrientation(WarpSheet(placed.picture, placed.corners));
        ASSERT_FALSE(upright.empty());
        const SheetGrid grid =
            MakeSheetGrid(ThresholdSheetForReading(upright, *card, kThresholdBlock, kSensitivity), kSensitivity, *card);

        EXPECT_EQ(ReadExamNumber(grid, ExamNumberAreaOf(*card), card->getcodenum(), nullptr), marks.examNumber);
        std::array<MarkPoint, kMarkTableSize> table{};
        for (int question = 1; question <= card->getmaxanswernum(); ++question) {
            const auto letters =
                ReadQuestionAnswer(grid, question, QuestionCellsOf(*card, question), kFillRatio, nullptr, table);
            EXPECT_EQ(letters, ExpectedLetters(marks, question)) << "question " << question;
        }
    }
    EXPECT_EQ(index, 41);
}

// A sheet rectified from a 600-pixel working image has cells of about 14 pixels. Read with the image
// folder's block of 201, a mark in a cell by a corner came out white: the block reached far past the
// sheet's edge, where the threshold repeats the dark frame. The block is now at most four cells wide.
TEST(SheetRoundTripTest, SmallSheetsReadTheCellsByTheirCorners)
{
    for (const char* className : {"card90h", "card80v", "card70h_mini", "card20v"}) {
        SCOPED_TRACE(className);
        const auto card = CreateCard(className);
        // Every option of the questions in the first and last rows and columns of the grid's inner
        // cells, and each exam-number column's 0 and 9.
        SheetMarks marks;
        marks.examNumber = "0909";
        for (int question = 1; question <= card->getmaxanswernum(); ++question) {
            const QuestionCells cells = QuestionCellsOf(*card, question);
            const int lastColumn = cells.column + (cells.direction != 0 ? cells.options - 1 : 0);
            const int lastRow = cells.row + (cells.direction == 0 ? cells.options - 1 : 0);
            if (cells.column <= 3 || cells.row <= 3 || lastColumn >= card->getxnum() - 2
                || lastRow >= card->getynum() - 2)
                marks.answers[question] = std::string("ABCDEFGH").substr(0, cells.options);
        }
        RenderOptions render;
        render.cellSize = 14;
        const cv::Mat flat = RenderSheet(*card, marks, render).image;
        const CornerList corners{{{0, 0}, {flat.cols - 1, 0}, {flat.cols - 1, flat.rows - 1}, {0, flat.rows - 1}}};
        const cv::Mat upright = NormalizeOrientation(WarpSheet(flat, corners));
        ASSERT_FALSE(upright.empty());

        const SheetGrid grid =
            MakeSheetGrid(ThresholdSheetForReading(upright, *card, kThresholdBlock, kSensitivity), kSensitivity, *card);
        EXPECT_EQ(ReadExamNumber(grid, ExamNumberAreaOf(*card), 4, nullptr), std::string("0909").substr(0, card->getcodenum()));
        std::array<MarkPoint, kMarkTableSize> table{};
        for (int question = 1; question <= card->getmaxanswernum(); ++question) {
            const auto letters =
                ReadQuestionAnswer(grid, question, QuestionCellsOf(*card, question), kFillRatio, nullptr, table);
            EXPECT_EQ(letters, ExpectedLetters(marks, question)) << "question " << question;
        }
    }
}
