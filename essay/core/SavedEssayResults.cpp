// The grade's result_zgt.csv as an earlier session saved it: the essay scores the next sessions go on from.
#include "SavedEssayResults.h"

#include "Gbk.h"
#include "ResultFileLimits.h"
#include "SubjectiveQuestionRules.h"
#include "TextFile.h"

#include <algorithm>

namespace qmk {

namespace {

// 考号, 姓名, 班级, 客观题得分, 主观题得分.
constexpr std::size_t kFixedFields = 5;
// The fixed fields, the questions of the largest setup and the empty field after the last comma.
constexpr std::size_t kMaxFields = kFixedFields + kMaxSubjectiveQuestions + 1;

// The fields of a line that every field ends with a comma: the empty one after the last is none.
std::vector<std::string> CommaEndedFields(std::string_view line)
{
    std::vector<std::string> fields = SplitFields(FromGbk(line), ',', kMaxFields);
    if (!fields.empty() && fields.back().empty())
        fields.pop_back();
    return fields;
}

std::string FieldOr(const std::vector<std::string>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string();
}

} // namespace

bool SavedEssayResults::holdsScores() const
{
    return std::ranges::any_of(students, &EssayStudent::hasScores);
}

SavedEssayResults ParseSavedEssayResults(std::string_view bytes)
{
    SavedEssayResults saved;
    std::vector<std::string> lines = SplitLines(bytes);
    if (lines.empty())
        return saved;
    const std::vector<std::string> title = CommaEndedFields(lines.front());
    if (title.size() > kFixedFields)
        saved.questionTitles.assign(title.begin() + kFixedFields, title.end());
    for (std::size_t line = 1; line < lines.size(); ++line) {
        const std::vector<std::string> fields = CommaEndedFields(lines[line]);
        EssayStudent student{FieldOr(fields, 0), FieldOr(fields, 1), FieldOr(fields, 2),
                             FieldOr(fields, 3), FieldOr(fields, 4), {}};
        for (std::size_t q = 0; q < saved.questionTitles.size(); ++q)
            student.scores.push_back(FieldOr(fields, kFixedFields + q));
        saved.students.push_back(std::move(student));
    }
    return saved;
}

SavedEssayRead ReadSavedEssayResults(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = ReadFileHead(path, kMaxResultFileBytes + 1);
    if (!bytes)
        return {};
    if (bytes->size() > kMaxResultFileBytes)
        return {std::nullopt, true};
    return {ParseSavedEssayResults(*bytes), false};
}

} // namespace qmk
