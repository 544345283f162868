// The grade's result_zgt.csv as an earlier session saved it: the essay scores the next sessions go on from.
#pragma once

#include "EssayRows.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// A grade's essays are scored over several sessions; each save gathers what the earlier ones saved. The
// file is read by its column titles, so one opened and saved again in a spreadsheet, with columns moved
// or added, reads the same.
struct SavedEssayResults {
    // The question columns. When the file has a column for each question set up now and for no other
    // question, their titles in setup order; otherwise the title of every question column, in file order.
    std::vector<std::string> questionTitles;
    // The columns a teacher added (备注 ...): titles that name no question, in file order.
    std::vector<std::string> teacherTitles;
    // Every whole line: the four fields of result.csv, the essay total and a score per question title.
    std::vector<EssayStudent> students;
    // Per student, what it holds under the teacher's titles.
    std::vector<std::vector<std::string>> teacherFields;
    // The last line has fewer fields than the title, as a copy cut off while it was written has: that
    // line is no student.
    bool lastLineCutShort = false;

    // A student's line holds an essay total, a score or something under a teacher's title.
    bool holdsWork(std::size_t student) const;
    // Some line does: replacing the file without them would lose work.
    bool holdsWork() const;
};

struct SavedEssayRead {
    std::optional<SavedEssayResults> content;  // none when there is no file, or it could not be read
    // A file is there that is no essay result file the program can read: larger than a grade's results
    // can be, without the titles 考号, 姓名, 班级, 客观题得分 and 主观题得分 once each, or wider or longer
    // than the program keeps.
    bool unreadable = false;
};

// Reads the file's text as a spreadsheet may have saved it (GBK or UTF-8, quoted fields, any line ends)
// for the question titles set up now.
SavedEssayRead ParseSavedEssayResults(std::string_view bytes, const std::vector<std::string>& questionsSetUp);
SavedEssayRead ReadSavedEssayResults(const std::filesystem::path& path,
                                     const std::vector<std::string>& questionsSetUp);

} // namespace qmk
