// Conversions between the answer-key list's texts and the key slots.
#include "AnswerKeyRow.h"

#include "CNumbers.h"
#include "ProfileFile.h"

namespace qmk {

AnswerKeyItem ItemFromRow(const AnswerKeyRow& row)
{
    AnswerKeyItem item;
    // Number and scores take only their leading digits, so a partial-score cell of "-" becomes 0.
    item.itemNo = LeadingInteger(row.number);
    item.questionType = row.kind;
    item.score = static_cast<float>(LeadingReal(row.score));
    item.answer = row.answer;
    item.judgeMode = row.judge;
    item.partialScore = static_cast<float>(LeadingReal(row.partial));
    return item;
}

AnswerKeyRow RowFromItem(const AnswerKeyItem& item)
{
    // Without a judge mode both the judge and the partial columns show kNoJudge, whatever
    // partialScore holds. Scores keep one decimal, so 2 shows as "2.0" and 0.5 as "0.5".
    const bool judged = !item.judgeMode.empty();
    return {std::to_string(item.itemNo),
            item.questionType,
            FormatFixed(item.score, 1),
            item.answer,
            judged ? item.judgeMode : std::string(kNoJudge),
            judged ? FormatFixed(item.partialScore, 1) : std::string(kNoJudge)};
}

} // namespace qmk
