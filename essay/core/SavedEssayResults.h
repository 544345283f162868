// The grade's result_zgt.csv as an earlier session saved it: the essay scores the next sessions go on from.
#pragma once

#include "EssayRows.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qmk {

// A grade's essays are scored over several sessions; each save gathers what the earlier ones saved.
struct SavedEssayResults {
    std::vector<std::string> questionTitles;  // the titles after 主观题得分: "<number>|<alias>" or the number
    std::vector<EssayStudent> students;       // every line: the four fields of result.csv, total and scores

    // A student has an essay total or a score: replacing the file without them would lose work.
    bool holdsScores() const;
};

struct SavedEssayRead {
    std::optional<SavedEssayResults> content;  // none when there is no file, or it could not be read
    bool unreadable = false;                   // a file is there but larger than a grade's results can be
};

// Splits the file's bytes: the title's question columns and one student per further line, each with
// as many scores as there are questions.
SavedEssayResults ParseSavedEssayResults(std::string_view bytes);
SavedEssayRead ReadSavedEssayResults(const std::filesystem::path& path);

} // namespace qmk
