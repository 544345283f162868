// Reads interrupt.bak back into the exam state and the result table, so an interrupted run goes on.
#include "BackupRestore.h"

#include "AnswerKeySheetChoice.h"
#include "AnswerScoring.h"
#include "CNumbers.h"
#include "CardCatalog.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "RosterFile.h"
#include "TextFile.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kSeparator = "阅卷记录";
// The head of the backup's title line; its column 4 is the total, which the window titles "得分".
const std::vector<std::string> kTitleHead{"序号", "考号", "姓名", "班级", "总分"};

bool AnyEmpty(const std::vector<std::string>& fields)
{
    for (const std::string& field : fields)
        if (field.empty())
            return true;
    return false;
}

} // namespace

std::optional<BackupRestore> BackupRestore::Parse(const std::vector<std::string>& lines)
{
    BackupRestore backup;
    std::size_t i = 0;
    // A key line's slot is its position in the file; lines of another field count are skipped but
    // still take their slot.
    for (; i < lines.size() && lines[i] != kSeparator; ++i) {
        const std::vector<std::string> fields = qmk::SplitFields(lines[i], ' ');
        if (fields.size() != 4 && fields.size() != 6)
            continue;
        const int slot = static_cast<int>(i) + 1;
        if (AnyEmpty(fields) || !CQMKApp::IsKeySlot(slot))
            return std::nullopt;
        KeySlot key;
        key.slot = slot;
        key.itemNo = qmk::LeadingInteger(fields[0]);
        key.questionType = std::string(fields[1] == "S" ? kSingleChoice : kMultipleChoice);
        key.answer = fields[2];
        key.score = static_cast<float>(qmk::LeadingReal(fields[3]));
        if (fields.size() == 6) {
            const bool strict = fields[4] == "SC";
            key.judgeMode = std::string(strict ? kStrictJudge : kLenientJudge);
            key.partialScore = strict ? 0.0f : static_cast<float>(qmk::LeadingReal(fields[5]));
        }
        backup.m_key.push_back(std::move(key));
    }
    if (i + 1 >= lines.size())
        return backup;  // no record part, or a separator without title

    backup.m_hasRecordPart = true;
    std::vector<std::string> title = qmk::SplitFields(lines[i + 1], ',');
    if (title.size() < kTitleHead.size() || !std::equal(kTitleHead.begin(), kTitleHead.end(), title.begin()))
        return std::nullopt;
    // Without an answer key the title ends with the comma after the total.
    if (title.size() == kTitleHead.size() + 1 && title.back().empty())
        title.pop_back();
    backup.m_questionTitles.assign(title.begin() + static_cast<std::ptrdiff_t>(kTitleHead.size()), title.end());
    for (std::size_t r = i + 2; r < lines.size(); ++r)
        backup.m_records.push_back(qmk::SplitFields(lines[r], ','));
    return backup;
}

std::vector<std::string> BackupRestore::tableTitles() const
{
    std::vector<std::string> titles = ResultTable::FixedTitles();
    titles.insert(titles.end(), m_questionTitles.begin(), m_questionTitles.end());
    return titles;
}

void BackupRestore::applyKey(CQMKApp& app) const
{
    for (const KeySlot& key : m_key) {
        const auto s = static_cast<std::size_t>(key.slot);
        app.m_nItemNo[s] = key.itemNo;
        app.m_strQuestionType[s] = key.questionType;
        app.m_strAnswer[s] = key.answer;
        app.m_fScore[s] = key.score;
        if (key.judgeMode) {
            app.m_strJudgeMode[s] = *key.judgeMode;
            app.m_fPartialScore[s] = key.partialScore;
        }
        app.m_nQuestionCount = key.slot;
    }
}

void BackupRestore::applyRows(ResultTable& table) const&
{
    BackupRestore(*this).applyRows(table);
}

void BackupRestore::applyRows(ResultTable& table) &&
{
    if (m_hasRecordPart)
        table.setTitles(tableTitles());
    table.insertTopRows(std::move(m_records));
}

BackupRestore::Result BackupRestore::Restore(const std::filesystem::path& path, CQMKApp& app, ResultTable& table,
                                             const ClearListedRows& clearListedRows)
{
    const std::optional<std::vector<std::string>> lines = qmk::ReadGbkLines(path);
    if (!lines)
        return {Outcome::Unreadable, "没有找到 " + path.string() + "。", std::nullopt};
    std::optional<BackupRestore> backup = Parse(*lines);
    if (!backup)
        return {Outcome::FaultyData, kFaultyData, std::nullopt};
    if (table.rowCount() > 0) {
        if (!clearListedRows())
            return {Outcome::Declined, {}, std::nullopt};
        table.clearRows();
    }

    backup->applyKey(app);
    std::move(*backup).applyRows(table);
    const qmk::SheetChoice last = qmk::ReadLastSheetChoice();
    app.m_strGrade = last.grade;
    app.m_strSubject = last.subject;
    app.m_strLayoutClass = last.cardType;
    app.m_bKeyEntered = true;
    // A name outside the table stays as read: it names no layout, so grading asks for a key.
    if (const CardType* type = FindCardTypeByDisplayName(last.cardType)) {
        app.m_strLayoutClass = type->className;
        if (const auto card = CreateCard(type->className))
            app.SetMaxQuestion(card->getmaxanswernum());
    }
    if (app.m_strGrade.empty())
        return {};
    const std::optional<int> students = qmk::LoadRosterSlots(app.m_strGrade, app.m_aStudent);
    if (!students)
        return {Outcome::RosterUnreadable, qmk::RosterReadError(app.m_strGrade), std::nullopt};
    return {Outcome::Restored, {}, *students};
}
