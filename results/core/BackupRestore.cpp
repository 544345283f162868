// Reads interrupt.bak back into the exam state and the result table, so an interrupted run goes on.
#include "BackupRestore.h"

#include "AnswerKeySheetChoice.h"
#include "AnswerScoring.h"
#include "CNumbers.h"
#include "CardCatalog.h"
#include "Gbk.h"
#include "QMKApp.h"
#include "ResultFileLimits.h"
#include "ResultTable.h"
#include "RosterFile.h"
#include "SavedExamResults.h"
#include "SavedRowMatch.h"
#include "TextFile.h"

#include <algorithm>

namespace {

// The separator's bytes in the file.
const std::string kSeparator = qmk::ToGbk("阅卷记录");
// The head of the backup's title line; its column 4 is the total, which the window titles "得分".
const std::vector<std::string> kTitleHead{"序号", "考号", "姓名", "班级", "总分"};
// A key line has four or six fields; splitting one more tells any other count.
constexpr std::size_t kKeyLineFieldsSplit = 7;

bool AnyEmpty(const std::vector<std::string>& fields)
{
    for (const std::string& field : fields)
        if (field.empty())
            return true;
    return false;
}

} // namespace

BackupRestore::Parsed BackupRestore::Parse(std::string_view bytes)
{
    const auto faulty = [] { return Parsed{std::nullopt, Outcome::FaultyData, {}}; };
    const auto oversized = [](std::string reason) { return Parsed{std::nullopt, Outcome::Oversized, std::move(reason)}; };
    const auto accepted = [](BackupRestore&& kept) { return Parsed{std::move(kept), Outcome::FaultyData, {}}; };
    qmk::ResultLineReader lines(bytes);
    BackupRestore backup;
    std::optional<std::string_view> line;
    // A key line's slot is its position in the file; lines of another field count are skipped but
    // still take their slot.
    while ((line = lines.next()) && *line != kSeparator) {
        const std::vector<std::string> fields = qmk::SplitFields(qmk::FromGbk(*line), ' ', kKeyLineFieldsSplit);
        if (fields.size() != 4 && fields.size() != 6)
            continue;
        const int slot = lines.lineNumber();
        if (AnyEmpty(fields) || !CQMKApp::IsKeySlot(slot))
            return faulty();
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
    const auto headFields = static_cast<int>(kTitleHead.size());
    const std::optional<std::string_view> titleLine = line ? lines.nextTitle(headFields) : std::nullopt;
    if (!titleLine)  // no record part, or a separator without title
        return lines.refusal().empty() ? accepted(std::move(backup)) : oversized(lines.refusal());

    backup.m_hasRecordPart = true;
    std::vector<std::string> title = qmk::SplitFields(qmk::FromGbk(*titleLine), ',');
    if (title.size() < kTitleHead.size() || !std::equal(kTitleHead.begin(), kTitleHead.end(), title.begin()))
        return faulty();
    // Without an answer key the title ends with the comma after the total.
    if (title.size() == kTitleHead.size() + 1 && title.back().empty())
        title.pop_back();
    backup.m_questionTitles.assign(title.begin() + headFields, title.end());
    // The table cuts every record to its columns.
    const std::size_t columns = backup.tableTitles().size();
    while ((line = lines.next()))
        backup.m_records.push_back(qmk::SplitFields(qmk::FromGbk(*line), ',', columns));
    if (!lines.refusal().empty())
        return oversized(lines.refusal());
    return accepted(std::move(backup));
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
    const std::optional<std::string> bytes = qmk::ReadFileHead(path, qmk::kMaxResultFileBytes + 1);
    if (!bytes)
        return {Outcome::Unreadable, "没有找到 " + path.string() + "。", std::nullopt};
    Parsed parsed = Parse(*bytes);
    if (!parsed.backup) {
        const bool faulty = parsed.refusal == Outcome::FaultyData;
        return {parsed.refusal, faulty ? kFaultyData : qmk::RefusedFileText(path, parsed.reason), std::nullopt};
    }
    std::optional<BackupRestore>& backup = parsed.backup;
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
    const qmk::SavedExamResults saved = qmk::ReadSavedExamResults(app);
    if (saved.kind == qmk::SavedExamResults::Kind::ThisExam)
        qmk::RestoredRowsStandForSavedLines(table, saved.rows, app.m_nCodeNum);
    if (app.m_strGrade.empty())
        return {};
    const std::optional<int> students = qmk::LoadRosterSlots(app.m_strGrade, app.m_aStudent);
    if (!students)
        return {Outcome::RosterUnreadable, qmk::RosterReadError(app.m_strGrade), std::nullopt};
    return {Outcome::Restored, {}, *students};
}
