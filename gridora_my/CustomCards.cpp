// Geometry and getters of the customer's sheets: 20, 30, 45, 60 and 100 questions on their own grids.
#include "CustomCards.h"

#include "LayoutGetters.h"

using namespace gridora;

namespace {

// {questions, columns, rows, exam-number column, exam-number row, runs}; every sheet keeps the
// outer columns and rows free and its bubbles clear of the exam-number area.
constexpr QuestionRun kCustom1Runs[] = {Right(1, 10, 7, 3), Right(11, 20, 12, 3)};
constexpr LayoutGeometry kCustom1{20, 16, 13, 2, 3, kCustom1Runs};

constexpr QuestionRun kCustom2Runs[] = {Down(1, 10, 7, 4), Down(11, 20, 7, 9), Down(21, 30, 7, 14)};
constexpr LayoutGeometry kCustom2{30, 17, 18, 2, 4, kCustom2Runs};

constexpr QuestionRun kCustom3Runs[] = {Right(1, 15, 7, 3), Right(16, 30, 12, 3), Right(31, 45, 17, 3)};
constexpr LayoutGeometry kCustom3{45, 21, 18, 2, 3, kCustom3Runs};

constexpr QuestionRun kCustom4Runs[] = {
    Down(1, 10, 7, 6),   Down(11, 20, 18, 6), Down(21, 30, 7, 11),
    Down(31, 40, 18, 11), Down(41, 50, 7, 16), Down(51, 60, 18, 16),
};
constexpr LayoutGeometry kCustom4{60, 28, 20, 2, 6, kCustom4Runs};

constexpr QuestionRun kCustom5Runs[] = {
    Right(1, 20, 7, 3),   Right(21, 40, 12, 3), Right(41, 60, 17, 3),
    Right(61, 80, 22, 3), Right(81, 100, 27, 3),
};
constexpr LayoutGeometry kCustom5{100, 31, 23, 2, 3, kCustom5Runs};

} // namespace

// The customer's sheets carry no subjective score boxes either.
#define GRIDORA_CUSTOM_CARD_DEFINITION(cls, geometry)                   \
    GRIDORA_LAYOUT_GETTERS_DEFINITION(cls, geometry)                    \
    int cls::getsubjectiveitemscorex(int) const { return 0; }           \
    int cls::getsubjectiveitemscorey(int) const { return 0; }           \
    int cls::getsubjectiveitemscorevorh(int) const { return 0; }

GRIDORA_CUSTOM_CARD_DEFINITION(customcard1, kCustom1)
GRIDORA_CUSTOM_CARD_DEFINITION(customcard2, kCustom2)
GRIDORA_CUSTOM_CARD_DEFINITION(customcard3, kCustom3)
GRIDORA_CUSTOM_CARD_DEFINITION(customcard4, kCustom4)
GRIDORA_CUSTOM_CARD_DEFINITION(customcard5, kCustom5)
