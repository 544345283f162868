// The segment loop of the answer-key entry and the store of its rows.
#include "AnswerKeyEntry.h"

#include "CNumbers.h"
#include "AnswerKeyStore.h"
#include "QMKApp.h"

#include <algorithm>
#include <iterator>

namespace qmk {

AnswerKeyEntry::AnswerKeyEntry(int maxQuestion) : m_maxQuestion(maxQuestion)
{
    m_segment.last = maxQuestion;
}

AnswerKeyEntry::SegmentResult AnswerKeyEntry::EnterSegment(const AnswerPicker& pick)
{
    if (auto error = KeySegmentError(m_segment, m_maxQuestion, highestListedQuestion()))
        return {Outcome::Refused, std::move(*error)};
    for (int question = m_segment.first; question <= m_segment.last; ++question) {
        const std::string letters = pick(question, m_segment.kind);
        if (letters.empty()) {
            // The questions answered so far stay listed; the teacher goes on from this one.
            m_segment.first = question;
            return {Outcome::AnswerMissing, "答案不能为空"};
        }
        m_rows.push_back(SegmentRow(m_segment, question, letters));
        m_rowsStored = false;
    }
    if (m_segment.last == m_maxQuestion)
        return {Outcome::Complete, "所有题目已设置完成！请点击下一步！"};
    m_segment.first = m_segment.last + 1;
    m_segment.last = m_maxQuestion;
    return {Outcome::Continue, {}};
}

void AnswerKeyEntry::ResetSegments()
{
    m_rows.clear();
    m_rowsStored = false;
    m_segment.first = 1;
    m_segment.last = m_maxQuestion;
}

void AnswerKeyEntry::ShowStoredKey(const CQMKApp& app)
{
    m_rows.clear();
    for (const AnswerKeyItem& item : StoredAnswerKey(app))
        m_rows.push_back(RowFromItem(item));
    m_rowsStored = true;
}

void AnswerKeyEntry::Finish(CQMKApp& app)
{
    if (!m_rowsStored && !m_rows.empty()) {
        std::vector<AnswerKeyItem> items;
        std::transform(m_rows.begin(), m_rows.end(), std::back_inserter(items), ItemFromRow);
        m_rowsStored = StoreAnswerKey(app, items);
    }
    app.m_bKeyEntered = true;
}

// Text entries may list questions in any order, so the highest number bounds the next segment.
int AnswerKeyEntry::highestListedQuestion() const
{
    int highest = 0;
    for (const AnswerKeyRow& row : m_rows)
        highest = std::max(highest, LeadingInteger(row.number));
    return highest;
}

} // namespace qmk
