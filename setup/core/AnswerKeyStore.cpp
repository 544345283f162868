// Writing and reading the key slots of the application object.
#include "AnswerKeyStore.h"

#include "QMKApp.h"

#include <algorithm>

namespace qmk {
namespace {

void WriteSlot(CQMKApp& app, int slot, const AnswerKeyItem& item)
{
    app.m_nItemNo[slot] = item.itemNo;
    app.m_strQuestionType[slot] = item.questionType;
    app.m_fScore[slot] = item.score;
    app.m_strAnswer[slot] = item.answer;
    app.m_strJudgeMode[slot] = item.judgeMode;
    app.m_fPartialScore[slot] = item.partialScore;
}

} // namespace

bool StoreAnswerKey(CQMKApp& app, std::span<const AnswerKeyItem> items)
{
    const int count = static_cast<int>(items.size());
    // The size check comes before any write, so a key that is too long leaves every slot and the
    // count untouched.
    if (count > CQMKApp::kMaxQuestions)
        return false;
    // Slots count from 1 for as long as IsKeySlot holds. With 3 items, slots 1..3 get them and
    // every later slot gets a default AnswerKeyItem, so no earlier, longer key survives.
    for (int slot = 1; CQMKApp::IsKeySlot(slot); ++slot)
        WriteSlot(app, slot, slot <= count ? items[slot - 1] : AnswerKeyItem{});
    app.m_nQuestionCount = count;
    return true;
}

std::vector<AnswerKeyItem> StoredAnswerKey(const CQMKApp& app)
{
    std::vector<AnswerKeyItem> items;
    // Clamping keeps a count outside 0..kMaxQuestions from reading past the slots; a negative
    // count gives an empty key.
    const int count = std::clamp(app.m_nQuestionCount, 0, CQMKApp::kMaxQuestions);
    for (int slot = 1; slot <= count; ++slot) {
        items.push_back({app.m_nItemNo[slot], app.m_strQuestionType[slot], app.m_fScore[slot],
                         app.m_strAnswer[slot], app.m_strJudgeMode[slot], app.m_fPartialScore[slot]});
    }
    return items;
}

} // namespace qmk
