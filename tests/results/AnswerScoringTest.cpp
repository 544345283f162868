// The scoring rule: one table over the kinds, judge modes and answers that matter.
#include "AnswerScoring.h"

#include <gtest/gtest.h>

TEST(ScoreAnswer, KindsJudgeModesAndAnswers)
{
    struct Case {
        const char* answer;
        const char* kind;
        const char* judge;
        const char* letters;
        const char* cell;
        float points;
    };
    const Case cases[] = {
        {"B", "单选", "", "B", "B", 2.0f},
        {"B", "单选", "", "C", "【C】", 0.0f},
        {"B", "单选", "", "漏选", "【漏选】", 0.0f},
        {"B", "单选", "允许漏选", "BD", "【BD】", 0.0f},  // a single choice never earns partial credit
        {"ABD", "多选", "严格判断", "ABD", "ABD", 2.0f},
        {"ABD", "多选", "严格判断", "AB", "【AB】", 0.0f},
        {"ABD", "多选", "允许漏选", "AB", "(AB)", 1.0f},
        {"ABD", "多选", "允许漏选", "ABC", "【ABC】", 0.0f},
        {"ABD", "多选", "允许漏选", "ABD", "ABD", 2.0f},
        {"ABD", "多选", "允许漏选", "漏选", "【漏选】", 0.0f},
        {"ABD", "", "严格判断", "AB", "【AB】", 0.0f},  // any other kind is judged as multiple choice
        {"ABD", "多选", "", "AD", "(AD)", 1.0f},        // any other judge mode allows a partial answer
        {"ABD", "多选", "-", "BDA", "BDA", 2.0f},       // order does not matter in a multiple choice
    };
    for (const auto& c : cases) {
        const KeyQuestion key{c.answer, c.kind, c.judge, 2.0f, 1.0f};
        const ScoredAnswer scored = ScoreAnswer(c.letters, key);
        EXPECT_EQ(scored.cell, c.cell) << c.answer << " " << c.kind << " " << c.judge << " " << c.letters;
        EXPECT_EQ(scored.points, c.points) << c.answer << " " << c.kind << " " << c.judge << " " << c.letters;
    }
}
